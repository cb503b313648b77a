// The folder's lock as flock() on a file in it. The lock file stays when the program ends:
// removing it would let a copy that opened it just before lock a file that no longer has a name,
// beside one that creates it afresh.
#include "desktop/FolderLock.h"
#include "desktop/Logging.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace desktop {

namespace {

struct Attempt {
    FolderLock::State state;
    int fd = -1; // open and locked when Taken
};

Attempt lockThroughFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Never through a link, and never inherited by what the program starts (the mail handler
    // would hold the folder after the program ended).
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); // a read-only folder
    struct stat st = {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        qCDebug(logLock, "cannot open %s: %s", name.constData(), std::strerror(errno));
        return {FolderLock::State::Unavailable};
    }
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return {FolderLock::State::Taken, fd};
        if (errno != EINTR)
            break;
    }
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
        qCDebug(logLock, "%s is held by another copy", name.constData());
        return {FolderLock::State::Held};
    }
    qCDebug(logLock, "cannot lock %s: %s", name.constData(), std::strerror(error));
    return {FolderLock::State::Unavailable};
}

} // namespace

FolderLock::State FolderLock::tryLock()
{
    if (isLocked())
        return State::Taken;
    if (m_path.isEmpty())
        return State::Unavailable;
    // Through a file in the folder, which every file system can hold.
    const Attempt attempt = lockThroughFile(m_path);
    if (attempt.state == State::Taken)
        m_handle = attempt.fd;
    return attempt.state;
}

void FolderLock::unlock()
{
    if (isLocked())
        ::close(int(m_handle));
    m_handle = NoHandle;
}

} // namespace desktop
