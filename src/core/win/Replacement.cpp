// The writer's steps as Win32 calls. A new version is always named from the start (Windows has no
// unnamed files); it is opened shared for deletion, so that it can be renamed while still open, and
// takes the target's name in one move written through to the disk. Failures are told as the
// nearest errno value, as the writer's callers expect.
#include "core/files/AtomicFile.h"
#include "core/files/FileSystem.h"
#include "core/win/Win32Error.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <utility>
#include <windows.h>

namespace core {

namespace {
using win::errnoFor;
using win::nativePath;

bool failed(DWORD error = ::GetLastError())
{
    errno = errnoFor(error);
    return false;
}

HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}
} // namespace

// The profile's folders keep a file to its user: the mode is not needed here. Windows has no
// unnamed files: an Unnamed start writes under the partial name until close().
bool Replacement::open(Start start, mode_t)
{
    const bool partial = start == Start::Unnamed;
    const QString &name = partial ? m_partial : m_temporary;
    atCall("CreateFileW");
    const HANDLE h = ::CreateFileW(nativePath(name).c_str(), GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        failed();
        return fail(true);
    }
    m_fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (m_fd < 0) {
        ::CloseHandle(h);
        ::DeleteFileW(nativePath(name).c_str());
        failed(ERROR_TOO_MANY_OPEN_FILES);
        return fail();
    }
    m_named = true;
    m_inPartial = partial;
    return true;
}

bool Replacement::close()
{
    if (::_close(std::exchange(m_fd, -1)) != 0) {
        failed(ERROR_WRITE_FAULT);
        return fail();
    }
    // Complete now: over a temporary left by a crash, which is ours to replace.
    if (m_inPartial) {
        atCall("MoveFileExW");
        if (!::MoveFileExW(nativePath(m_partial).c_str(), nativePath(m_temporary).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            failed();
            return fail(true);
        }
        m_inPartial = false;
    }
    return true;
}

// The one move by which any version takes its file's name.
bool Replacement::place()
{
    // Not ReplaceFileW: when its last step fails, the target can be left without a file.
    atCall("MoveFileExW");
    if (!::MoveFileExW(nativePath(m_temporary).c_str(), nativePath(m_target).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        failed();
        return fail();
    }
    m_placed = true;
    return true;
}

// Windows swaps no names: the file is moved over, as where a file system refuses the swap.
bool Replacement::swapIn(bool *displaced)
{
    *displaced = false;
    return place();
}

bool Replacement::append(int from)
{
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const int n = ::_read(from, chunk.data(), unsigned(chunk.size()));
        if (n < 0)
            return fail();
        if (n == 0)
            return true;
        if (!write(QByteArrayView(chunk.constData(), n)))
            return false;
    }
}

// Windows swaps no names, so a write never needs to read back what it placed.
int Replacement::openToReadBack() const
{
    return -1;
}

bool writeAll(int fd, const char *data, qsizetype size)
{
    const HANDLE h = handleOf(fd);
    while (size > 0) {
        DWORD written = 0;
        atCall("WriteFile");
        if (!::WriteFile(h, data, DWORD(qMin<qsizetype>(size, 1 << 30)), &written, nullptr))
            return failed();
        if (written == 0)
            return failed(ERROR_WRITE_FAULT);
        data += written;
        size -= written;
    }
    return true;
}

// A move that places a version is written through to the disk with the folder's entry.
bool syncFolder(const QString &)
{
    return true;
}

bool flushDescriptor(int fd)
{
    atCall("FlushFileBuffers");
    return ::FlushFileBuffers(handleOf(fd)) || failed();
}

void closeDescriptor(int fd)
{
    ::_close(fd);
}

// Opened for removal the way a move would need it: refused while another program holds the file
// without sharing its removal.
bool canRemoveNow(const QString &path)
{
    const HANDLE h = ::CreateFileW(nativePath(path).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return failed();
    ::CloseHandle(h);
    return true;
}

void removeOwnFile(const QString &path)
{
    // A file still open somewhere keeps its name until it is closed, and the name cannot be written
    // again meanwhile: it is moved to a name of its own first, which frees the name at once.
    const QString aside =
        path + QStringLiteral(".removed-%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    atCall("MoveFileExW");
    if (::MoveFileExW(nativePath(path).c_str(), nativePath(aside).c_str(), 0)) {
        atCall("DeleteFileW");
        ::DeleteFileW(nativePath(aside).c_str()); // gone when its last holder closes it
    } else {
        atCall("DeleteFileW");
        ::DeleteFileW(nativePath(path).c_str());
    }
}

} // namespace core
