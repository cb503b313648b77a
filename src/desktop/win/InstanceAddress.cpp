// On Windows the address is a pipe name; its lock file lives in the user's local application
// data, which the profile keeps to that user.
#include "desktop/InstanceAddress.h"

#include <QDir>

#include <windows.h>
#include <sddl.h>

namespace desktop {

// Names alone can repeat across domains.
QByteArray userIdentity()
{
    QByteArray identity;
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return identity;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    QByteArray buffer(qsizetype(size), Qt::Uninitialized);
    LPWSTR text = nullptr;
    if (size && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
        ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid, &text)) {
        identity = QString::fromWCharArray(text).toUtf8();
        ::LocalFree(text);
    }
    ::CloseHandle(token);
    return identity;
}

QString instanceDirectory()
{
    const QString local = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
    if (local.isEmpty() || !QDir::isAbsolutePath(local))
        return QString();
    const QString dir = QDir::cleanPath(local + QStringLiteral("/Memovane"));
    return QDir().mkpath(dir) ? dir : QString();
}

} // namespace desktop
