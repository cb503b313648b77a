// Windows swaps no two names in one step: a new file takes a free name only while it is still free,
// and one that finds a file there replaces it in one move (Swap::Replaced), never leaving the name
// without a file as a swap made of three moves would.
#include "core/FileSwap.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <windows.h>

namespace core {

namespace {
std::wstring native(const QByteArray &encoded)
{
    return QDir::toNativeSeparators(QFile::decodeName(encoded)).toStdWString();
}

// The nearest errno, for callers that tell the reason through strerror.
int errnoFor(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    default: return EIO;
    }
}
} // namespace

Swap swapIntoPlace(const QByteArray &temporary, const QByteArray &target)
{
    const std::wstring from = native(temporary);
    const std::wstring to = native(target);
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        return Swap::Placed;
    DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
        if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return Swap::Replaced;
        error = ::GetLastError();
    }
    errno = errnoFor(error);
    return Swap::Failed;
}

} // namespace core
