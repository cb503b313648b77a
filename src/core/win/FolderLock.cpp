// The folder's lock as a byte-range lock (LockFileEx) on a file in it, released by the system when
// the holder ends however it ends. The file stays when the program ends, as on other systems.
#include "core/files/FolderLock.h"
#include "core/files/ShownPath.h"
#include "core/Logging.h"
#include "core/win/Win32Error.h"

#include <QCoreApplication>
#include <QDir>

#include <windows.h>

namespace core {

namespace {
// Declared so that lupdate files these texts under the context they are looked up in.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(FolderLock)
};
} // namespace

FolderLock::State FolderLock::tryLock()
{
    if (isLocked())
        return State::Taken;
    m_reason.clear();
    m_through = Through::File;
    if (m_path.isEmpty()) {
        m_reason = Texts::tr("there is no data folder");
        return State::Unavailable;
    }
    const std::wstring name = QDir::toNativeSeparators(m_path).toStdWString();
    // Not inherited by what the program starts (the mail handler would hold the folder after the
    // program ended); a read-only folder is still locked through a file that is already there.
    HANDLE h = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED)
        h = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        m_reason = Texts::tr("\"%1\" cannot be opened: %2").arg(shownPath(m_path), win::errorText(::GetLastError()));
        qCDebug(logLock, "cannot lock %s: %s", qPrintable(m_folder), qPrintable(m_reason));
        return State::Unavailable;
    }
    OVERLAPPED at = {};
    if (::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        m_handle = reinterpret_cast<qintptr>(h);
        return State::Taken;
    }
    const DWORD error = ::GetLastError();
    ::CloseHandle(h);
    if (error == ERROR_LOCK_VIOLATION)
        return State::Held;
    m_reason = Texts::tr("\"%1\" cannot be locked: %2").arg(shownPath(m_path), win::errorText(error));
    return State::Unavailable;
}

// The file is held open without leave to delete it: Windows lets nobody remove or replace it
// meanwhile, so the lock stays on the file under its name.
FolderLock::Check FolderLock::check()
{
    return isLocked() ? Check::Held : Check::Lost;
}

void FolderLock::unlock()
{
    if (isLocked())
        ::CloseHandle(reinterpret_cast<HANDLE>(m_handle)); // the lock goes with the handle
    m_handle = NoHandle;
}

} // namespace core
