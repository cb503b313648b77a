// The writer's steps as POSIX system calls: an unnamed file (O_TMPFILE) linked under the
// temporary's name once complete, where the filesystem has them.
#include "core/files/AtomicFile.h"
#include "core/files/FileSystem.h"
#include "core/files/FileSwap.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace core {

// The only place a new version is opened under a name: a link planted there is never followed.
bool Replacement::open(Start start, mode_t newFileMode)
{
    if (start == Start::Unnamed) {
        const QByteArray folder = QFile::encodeName(QFileInfo(m_target).absolutePath());
        atCall("open");
        m_fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, newFileMode);
        if (m_fd >= 0)
            return true;
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
            return fail();
    }
    const bool partial = start == Start::Unnamed;
    const QByteArray &name = partial ? m_partialName : m_temporaryName;
    // O_NONBLOCK: a pipe left under the name fails the open instead of waiting for a reader; and
    // only a file is written to.
    atCall("open");
    m_fd = ::open(name.constData(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, newFileMode);
    if (m_fd < 0)
        return fail(true);
    struct stat st = {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(std::exchange(m_fd, -1));
        errno = EEXIST;
        return fail(true);
    }
    m_named = true;
    m_inPartial = partial;
    return true;
}

bool Replacement::close()
{
    if (!m_named) {
        // A temporary left by a crash is ours to replace; anything else there stays.
        atCall("unlink");
        if (::unlink(m_temporaryName.constData()) != 0 && errno != ENOENT)
            return fail(true);
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        atCall("linkat");
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, m_temporaryName.constData(), AT_SYMLINK_FOLLOW) != 0)
            return fail(true);
        m_named = true;
    } else if (m_inPartial) {
        // Complete now: over a temporary left by a crash, which is ours to replace, never a folder.
        atCall("rename");
        if (::rename(m_partialName.constData(), m_temporaryName.constData()) != 0)
            return fail(true);
        m_inPartial = false;
    }
    return ::close(std::exchange(m_fd, -1)) == 0 || fail();
}

// The one rename by which any version takes its file's name.
bool Replacement::place()
{
    atCall("rename");
    if (::rename(m_temporaryName.constData(), m_targetName.constData()) != 0)
        return fail();
    m_placed = true;
    return true;
}

bool Replacement::swapIn(bool *displaced)
{
    *displaced = false;
    switch (swapIntoPlace(m_temporaryName, m_targetName)) {
    case Swap::Exchanged:
        *displaced = true;
        break;
    case Swap::Placed:
    case Swap::Replaced:
        break;
    case Swap::Failed:
        return fail();
    }
    m_placed = true;
    // The temporary's name is the displaced version's now, no longer this one's to remove.
    m_named = false;
    return true;
}

// A megabyte at a time, in a buffer mapped for the copy alone: from malloc, a megabyte freed would
// raise glibc's mmap threshold and leave later large allocations in a heap that keeps them. Each
// megabyte's writeback is started once it is written, so that the flush that follows waits for
// little more than the last of them.
bool Replacement::append(int from)
{
    constexpr size_t Chunk = size_t(1) << 20;
    void *mapped = ::mmap(nullptr, Chunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return fail();
    char *buffer = static_cast<char *>(mapped);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(from, buffer, Chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0 || fail();
            break;
        }
        if (!write(QByteArrayView(buffer, n))) {
            ok = false;
            break;
        }
        ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    ::munmap(mapped, Chunk);
    return ok;
}

int Replacement::openToReadBack() const
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
    return m_fd < 0 ? -1 : ::open(self.constData(), O_RDONLY | O_CLOEXEC);
}

bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        atCall("write");
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

bool syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int result;
    do {
        atCall("fsync");
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    // Some filesystems cannot flush a folder; their entries are as safe as they can be made.
    const bool ok = result == 0 || errno == EINVAL || errno == EROFS;
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

bool flushDescriptor(int fd)
{
    atCall("fdatasync");
    return ::fdatasync(fd) == 0;
}

void closeDescriptor(int fd)
{
    ::close(fd);
}

// An open file goes like any other here.
bool canRemoveNow(const QString &)
{
    return true;
}

void removeOwnFile(const QString &path)
{
    atCall("unlink");
    ::unlink(QFile::encodeName(path).constData());
}

} // namespace core
