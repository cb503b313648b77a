// The writer's and the readers' questions to the system as POSIX calls.
#include "core/files/FileSystem.h"

#include "core/files/FileResult.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {
qint64 nanoseconds(const timespec &t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

FileStatus statusFrom(const struct stat &st)
{
    return {unsigned(st.st_mode), qint64(st.st_size), quint64(st.st_dev), quint64(st.st_ino), nanoseconds(st.st_mtim),
            nanoseconds(st.st_ctim)};
}
} // namespace

bool statusOf(int fd, FileStatus *st)
{
    struct stat found = {};
    if (::fstat(fd, &found) != 0)
        return false;
    *st = statusFrom(found);
    return true;
}

bool statusOfName(const QByteArray &name, FileStatus *st)
{
    struct stat found = {};
    if (::stat(name.constData(), &found) != 0)
        return false;
    *st = statusFrom(found);
    return true;
}

bool lookAtName(const QByteArray &name, FileStatus *st)
{
    struct stat found = {};
    if (::lstat(name.constData(), &found) != 0)
        return false;
    *st = statusFrom(found);
    return true;
}

std::optional<QString> linkEnd(const QString &path)
{
    QString at = path;
    for (int depth = 0; depth < 32; ++depth) {
        struct stat st = {};
        if (::lstat(QFile::encodeName(at).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        if (st.st_uid != ::geteuid() && st.st_uid != 0)
            return std::nullopt;
        const QString next = QFileInfo(at).symLinkTarget();
        if (next.isEmpty())
            return at;
        at = next;
    }
    return path;
}

int refusedChange(const QString &path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

bool unchangedSince(int fd, const FileStatus &before)
{
    FileStatus now;
    return statusOf(fd, &now) && now.size == before.size && now.modified == before.modified && now.changed == before.changed;
}

bool isVersion(const QByteArray &name, const FileStatus &before)
{
    FileStatus st;
    return lookAtName(name, &st) && st.device == before.device && st.inode == before.inode && st.size == before.size &&
           st.modified == before.modified;
}

void keepMode(int fd, const FileStatus &existing)
{
    ::fchmod(fd, mode_t(existing.mode & 07777));
}

bool movesOverOpenFiles()
{
    return true;
}

int openToRead(const QString &path, ReadResult *result)
{
    const auto refuse = [&](ReadResult::Status status, const QString &reason) {
        result->status = status;
        result->error = reason;
        return -1;
    };
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: opening a pipe or a device never waits for a writer or a carrier.
    constexpr int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = ::open(native.constData(), flags | O_NOFOLLOW);
    if (fd < 0 && errno == ELOOP) {
        if (!linkEnd(path))
            return refuse(ReadResult::Status::NotADataFile, foreignLink());
        // The user's own link: what it leads to is looked at before it is opened, so that no
        // device is opened at all, and checked again once it is open.
        struct stat target = {};
        if (::stat(native.constData(), &target) == 0 && !S_ISREG(target.st_mode))
            return refuse(ReadResult::Status::NotADataFile, notAFile(target.st_mode));
        fd = ::open(native.constData(), flags);
    }
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return refuse(ReadResult::Status::Missing, errnoText(error));
        return refuse(error == ENXIO || error == EISDIR ? ReadResult::Status::NotADataFile : ReadResult::Status::Failed,
                      errnoText(error));
    }
    return fd;
}

qint64 readSome(int fd, char *data, qint64 size)
{
    for (;;) {
        const ssize_t n = ::read(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        return n;
    }
}

bool rewind(int fd)
{
    return ::lseek(fd, 0, SEEK_SET) == 0;
}

bool removeName(const QByteArray &name)
{
    atCall("unlink");
    return ::unlink(name.constData()) == 0;
}

} // namespace core
