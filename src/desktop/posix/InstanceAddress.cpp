/*
 * Picks a directory that only this user can enter and whose path leaves room for a socket name:
 * the runtime directory first, then one of the program's own under the temporary path, else an
 * empty text.
 */
#include "desktop/InstanceAddress.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace desktop {

namespace {

bool isPrivateDirectory(const QString &dir)
{
    // lstat(), so that a link is refused even when it leads to a private directory.
    struct stat st = {};
    return !dir.isEmpty() && ::lstat(QFile::encodeName(dir).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// Leaves room for the longest name placed in the directory: the socket's lock file.
bool fitsSocketPath(const QString &dir)
{
    const QString longest =
        dir + QStringLiteral("/memovane-") + QString(32, QLatin1Char('0')) + QStringLiteral(".lock");
    // 47 bytes follow dir, so with Linux's 108-byte sun_path it may take 60: 107 and the closing
    // zero.
    return QFile::encodeName(longest).size() < qsizetype(sizeof(sockaddr_un::sun_path));
}

} // namespace

QByteArray userIdentity()
{
    return QByteArray::number(::geteuid());
}

QString instanceDirectory()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateDirectory(runtime) && fitsSocketPath(runtime))
        return QDir::cleanPath(runtime);
    const QString own = QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/memovane-") + QString::number(::geteuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700); // may exist already: checked below
    if (isPrivateDirectory(own) && fitsSocketPath(own))
        return own;
    return QString();
}

} // namespace desktop
