// The writer's and the readers' questions to the system as the C runtime's and Win32 calls.
// Windows swaps no names, so no write has a swapped-out version to judge, and it moves nothing
// over a file that is open.
#include "core/files/FileSystem.h"

#include "core/files/FileResult.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace core {

namespace {
// 64-bit sizes and times whatever the C runtime's default.
FileStatus statusFrom(const struct _stat64 &st)
{
    return {unsigned(st.st_mode), qint64(st.st_size), 0, 0, qint64(st.st_mtime) * 1'000'000'000,
            qint64(st.st_ctime) * 1'000'000'000};
}
} // namespace

bool statusOf(int fd, FileStatus *st)
{
    struct _stat64 found = {};
    if (::_fstat64(fd, &found) != 0)
        return false;
    *st = statusFrom(found);
    return true;
}

bool statusOfName(const QByteArray &name, FileStatus *st)
{
    struct _stat64 found = {};
    if (::_stat64(name.constData(), &found) != 0)
        return false;
    *st = statusFrom(found);
    return true;
}

bool lookAtName(const QByteArray &name, FileStatus *st)
{
    return statusOfName(name, st);
}

std::optional<QString> linkEnd(const QString &path)
{
    QString at = path;
    for (int depth = 0; depth < 32; ++depth) {
        if (!QFileInfo(at).isSymLink())
            return at;
        const QString next = QFileInfo(at).symLinkTarget();
        if (next.isEmpty())
            return at;
        at = next;
    }
    return path;
}

int refusedChange(const QString &path)
{
    const DWORD attributes = ::GetFileAttributesW(QDir::toNativeSeparators(path).toStdWString().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) ? EACCES : 0;
}

bool unchangedSince(int, const FileStatus &)
{
    return false;
}

bool isVersion(const QByteArray &, const FileStatus &)
{
    return false;
}

// The profile's folders keep a file to its user.
void keepMode(int, const FileStatus &)
{
}

bool movesOverOpenFiles()
{
    return false;
}

int openToRead(const QString &path, ReadResult *result)
{
    // Bytes as they are (no text-mode line ends); a folder opens as "permission denied".
    const int fd = ::_wopen(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()), _O_RDONLY | _O_BINARY);
    if (fd >= 0)
        return fd;
    const int error = errno;
    result->error = errnoText(error);
    result->status = error == ENOENT         ? ReadResult::Status::Missing
                     : QFileInfo(path).isDir() ? ReadResult::Status::NotADataFile
                                               : ReadResult::Status::Failed;
    return -1;
}

qint64 readSome(int fd, char *data, qint64 size)
{
    return ::_read(fd, data, unsigned(qMin<qint64>(size, 1 << 30)));
}

bool rewind(int fd)
{
    return ::_lseeki64(fd, 0, SEEK_SET) == 0;
}

bool removeName(const QByteArray &name)
{
    atCall("_unlink");
    return ::_unlink(name.constData()) == 0;
}

} // namespace core
