// The folder's lock as flock() on the folder's own descriptor, so that nothing put under any name
// in it, or taken away, can undo it. Where the file system refuses that (NFS), flock() on a file in
// it. That file stays when the program ends: removing it would let a copy that opened it just
// before lock a file that no longer has a name, beside one that creates it afresh.
#include "core/files/FolderLock.h"
#include "core/files/FileResult.h"
#include "core/files/ShownPath.h"
#include "core/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

// Declared so that lupdate files these texts under the context they are looked up in.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(FolderLock)
};

struct Attempt {
    FolderLock::State state;
    int fd = -1;          // open and locked when Taken
    QString reason;       // when Unavailable
    bool refused = false; // the file system takes no lock on a folder
};

Attempt taken(int fd)
{
    return {FolderLock::State::Taken, fd, QString(), false};
}

Attempt held()
{
    return {FolderLock::State::Held, -1, QString(), false};
}

Attempt unavailable(const QString &reason, bool refused = false)
{
    return {FolderLock::State::Unavailable, -1, reason, refused};
}

int lockNow(int fd)
{
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

Attempt lockThroughFolder(const QString &folder)
{
    // Never inherited by what the program starts: the mail handler would hold the folder after
    // the program ended.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return unavailable(Texts::tr("the folder \"%1\" cannot be opened: %2").arg(shownPath(folder), errnoText(error)));
    }
    const int error = lockNow(fd);
    if (error == 0)
        return taken(fd);
    ::close(fd);
    if (error == EWOULDBLOCK)
        return held();
    qCDebug(logLock, "no lock on the folder itself: %s", std::strerror(error));
    return unavailable(errnoText(error), true);
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

Attempt lockThroughFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const QString shown = shownPath(path);
    // A file swapped in between the open and the lock is met by the check below; a few tries
    // outlast anyone who keeps swapping by chance, not one who does it on purpose.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Never through a link, and never waiting on a pipe put there.
        int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
            fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); // a read-only folder
        if (fd < 0) {
            const int error = errno;
            return unavailable(error == ELOOP ? Texts::tr("\"%1\" is a link, not a file").arg(shown)
                                              : Texts::tr("\"%1\" cannot be opened: %2").arg(shown, errnoText(error)));
        }
        struct stat opened = {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return unavailable(Texts::tr("\"%1\" is not a file").arg(shown));
        }
        const int error = lockNow(fd);
        if (error != 0) {
            ::close(fd);
            if (error == EWOULDBLOCK)
                return held();
            return unavailable(Texts::tr("\"%1\" cannot be locked: %2").arg(shown, errnoText(error)));
        }
        struct stat named = {};
        if (::lstat(name.constData(), &named) == 0 && sameFile(named, opened))
            return taken(fd);
        ::close(fd);
    }
    return unavailable(Texts::tr("\"%1\" is replaced again and again").arg(shown));
}

} // namespace

FolderLock::State FolderLock::tryLock()
{
    if (isLocked())
        return State::Taken;
    m_reason.clear();
    if (m_path.isEmpty()) {
        m_reason = Texts::tr("there is no data folder");
        return State::Unavailable;
    }
    Attempt attempt = unavailable(QString());
    if (m_wanted == Through::Folder) {
        attempt = lockThroughFolder(m_folder);
        m_through = Through::Folder;
    }
    if (m_wanted == Through::File || attempt.refused) {
        attempt = lockThroughFile(m_path);
        m_through = Through::File;
    }
    if (attempt.state == State::Taken)
        m_handle = attempt.fd;
    m_reason = attempt.reason;
    if (attempt.state == State::Unavailable)
        qCDebug(logLock, "cannot lock %s: %s", qPrintable(m_folder), qPrintable(m_reason));
    return attempt.state;
}

FolderLock::Check FolderLock::check()
{
    if (!isLocked())
        return Check::Lost;
    if (m_through == Through::Folder)
        return Check::Held;
    struct stat held = {}, named = {};
    if (::fstat(int(m_handle), &held) == 0 && ::lstat(QFile::encodeName(m_path).constData(), &named) == 0 &&
        sameFile(held, named))
        return Check::Held;
    unlock();
    const Attempt again = lockThroughFile(m_path);
    if (again.state != State::Taken) {
        m_reason = again.state == State::Held ? Texts::tr("another copy locked the file that took its place") : again.reason;
        return Check::Lost;
    }
    m_handle = again.fd;
    return Check::Retaken;
}

void FolderLock::unlock()
{
    if (isLocked())
        ::close(int(m_handle));
    m_handle = NoHandle;
}

} // namespace core
