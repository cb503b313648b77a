// Windows swaps no two names in one step: a new file takes a free name only while it is still free,
// and one that finds a file there replaces it in one move (Swap::Replaced), never leaving the name
// without a file as a swap made of three moves would.
#include "core/files/FileSwap.h"
#include "core/files/FileSystem.h"
#include "core/win/Win32Error.h"

#include <QFile>

namespace core {

Swap swapIntoPlace(const QByteArray &temporary, const QByteArray &target)
{
    const std::wstring from = win::nativePath(QFile::decodeName(temporary));
    const std::wstring to = win::nativePath(QFile::decodeName(target));
    atCall("MoveFileExW");
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        return Swap::Placed;
    DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
        atCall("MoveFileExW");
        if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return Swap::Replaced;
        error = ::GetLastError();
    }
    errno = win::errnoFor(error);
    return Swap::Failed;
}

// Without MOVEFILE_REPLACE_EXISTING a move never takes a name that is in use.
bool renameToFreeName(const QByteArray &from, const QByteArray &to)
{
    atCall("MoveFileExW");
    if (::MoveFileExW(win::nativePath(QFile::decodeName(from)).c_str(), win::nativePath(QFile::decodeName(to)).c_str(),
                      MOVEFILE_WRITE_THROUGH))
        return true;
    errno = win::errnoFor(::GetLastError());
    return false;
}

} // namespace core
