#pragma once
// Plain POSIX sockets rather than QtNetwork's: loading that library and the ones it pulls in would
// cost every start 1.5 MB of memory for these few bytes.
#include <QFile>
#include <QString>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>

namespace desktop {

// False when the path does not fit a socket's address.
inline bool socketAddress(const QString &path, sockaddr_un *addr)
{
    const QByteArray name = QFile::encodeName(path);
    *addr = {};
    addr->sun_family = AF_UNIX;
    if (name.isEmpty() || name.size() >= qsizetype(sizeof addr->sun_path))
        return false;
    std::memcpy(addr->sun_path, name.constData(), size_t(name.size()) + 1);
    return true;
}

} // namespace desktop
