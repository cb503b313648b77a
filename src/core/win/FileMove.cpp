// A move as one Win32 call: renamed on one volume, otherwise copied and removed by the system,
// written through to the disk.
#include "core/files/FileMove.h"
#include "core/files/FileSystem.h"

#include "core/files/ShownPath.h"
#include "core/win/Win32Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <windows.h>

namespace core {

bool isRegularFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

bool pathExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

FileResult moveFile(const QString &from, const QString &to)
{
    if (!isRegularFile(from))
        return FileResult::failure(QStringLiteral("%1: %2").arg(shownPath(from),
                                                                QCoreApplication::translate("AtomicFile", "it is not a file")));
    atCall("MoveFileExW");
    if (::MoveFileExW(win::nativePath(from).c_str(), win::nativePath(to).c_str(), MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
        return {};
    return FileResult::failure(QStringLiteral("%1: %2").arg(shownPath(from), win::errorText(::GetLastError())));
}

} // namespace core
