#include "core/AtomicFile.h"

#include <QCoreApplication>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {
WriteFaultHook &faultHook()
{
    static WriteFaultHook hook;
    return hook;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

FileResult saveFailure(const QString &path, const QString &reason)
{
    return FileResult::failure(QCoreApplication::translate("AtomicFile", "\"%1\" could not be saved: %2").arg(shown(path), reason));
}

bool injectedFailure(const QString &path, QString *reason)
{
    return faultHook() && !faultHook()(path, reason);
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A link is followed only when this user (or root) made it: one that another user planted under a
// data file's name would lead a save over, or a read into, a file of theirs choosing.
bool linkIsForeign(const QString &path)
{
    QString at = path;
    for (int depth = 0; depth < 32; ++depth) {
        struct stat st = {};
        if (::lstat(QFile::encodeName(at).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return false;
        if (st.st_uid != ::geteuid() && st.st_uid != 0)
            return true;
        const QFileInfo link(at);
        at = link.symLinkTarget();
        if (at.isEmpty())
            return false;
    }
    return false;
}

// Translated where used: the constant is made before any translator is installed.
const char *const ForeignLink = QT_TRANSLATE_NOOP("AtomicFile", "it is a link that another user made");

// The temporary of a replace has one fixed name per file, so a crash that leaves it behind leaves
// it to be reused by the next save: such files never pile up, and no other file is mistaken for one.
QString temporaryFor(const QString &path)
{
    const QFileInfo target(path);
    return target.dir().filePath(QLatin1Char('.') + target.fileName() + QLatin1String(".saving"));
}

// Writes the new content to an unnamed file in the same folder, flushes it to the disk, gives it
// the temporary name and renames it over the target: at every moment the target is the old file
// or the new one. Where unnamed files are not supported the temporary is named from the start.
FileResult writeParts(const QString &path, const QByteArray &first, const QString &copyFrom)
{
    QString reason;
    if (injectedFailure(path, &reason))
        return saveFailure(path, reason);
    if (linkIsForeign(path))
        return saveFailure(path, QCoreApplication::translate("AtomicFile", ForeignLink));

    // A symbolic link stays one: the file it points to is replaced.
    QFileInfo info(path);
    for (int depth = 0; depth < 32 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    const QString file = info.isSymLink() ? path : info.filePath();
    const QByteArray target = QFile::encodeName(file);
    const QByteArray temporary = QFile::encodeName(temporaryFor(file));
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());

    struct stat existing = {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    // A write-protected file stays protected, although the folder would let it be replaced.
    if (exists && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return saveFailure(path, errnoText(errno));

    // Its name is hidden: say so, or the user looks for the fault in the visible file.
    const auto temporaryInTheWay = [&](int error) {
        const QString name = shown(QFile::decodeName(temporary));
        struct stat st = {};
        if (::lstat(temporary.constData(), &st) == 0 && !S_ISREG(st.st_mode))
            return QCoreApplication::translate("AtomicFile", "the hidden temporary \"%1\" is in the way (%2): %3")
                .arg(name, S_ISDIR(st.st_mode) ? QCoreApplication::translate("AtomicFile", "a folder of that name") : QCoreApplication::translate("AtomicFile", "not a file"),
                     errnoText(error));
        return QCoreApplication::translate("AtomicFile", "the hidden temporary \"%1\" cannot be made: %2").arg(name, errnoText(error));
    };

    bool named = false;
    int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL || errno == ENOENT)) {
        named = true;
        fd = ::open(temporary.constData(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0666);
    }
    if (fd < 0) {
        const int error = errno;
        if (!named)
            return saveFailure(path, errnoText(error));
        return saveFailure(path, temporaryInTheWay(error));
    }
    const auto abandon = [&](const QString &why) {
        ::close(fd);
        if (named)
            ::unlink(temporary.constData());
        return saveFailure(path, why);
    };
    const auto fail = [&](int error) { return abandon(errnoText(error)); };
    if (exists)
        ::fchmod(fd, existing.st_mode & 07777); // best effort, as a copy would

    if (!writeAll(fd, first.constData(), first.size()))
        return fail(errno);
    if (!copyFrom.isEmpty()) {
        QFile old(copyFrom);
        if (old.open(QIODevice::ReadOnly)) {
            QByteArray chunk;
            while (!(chunk = old.read(1 << 20)).isEmpty())
                if (!writeAll(fd, chunk.constData(), chunk.size()))
                    return fail(errno);
            if (old.error() != QFileDevice::NoError)
                return abandon(old.errorString());
        } else if (old.exists()) {
            return abandon(old.errorString());
        }
    }
    if (::fdatasync(fd) != 0)
        return fail(errno);
    if (!named) {
        if (::unlink(temporary.constData()) != 0 && errno != ENOENT) {
            const int error = errno;
            ::close(fd);
            return saveFailure(path, temporaryInTheWay(error));
        }
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW) != 0) {
            const int error = errno;
            ::close(fd);
            return saveFailure(path, temporaryInTheWay(error));
        }
        named = true;
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return saveFailure(path, errnoText(error));
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return saveFailure(path, errnoText(error));
    }
    // Until the folder is flushed, a power cut can bring back the old name's entry.
    if (!syncFolder(QFile::decodeName(folder)))
        return saveFailure(path, errnoText(errno));
    return {};
}
} // namespace

bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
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
    do
        result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    // Some filesystems cannot flush a folder; their entries are as safe as they can be made.
    const bool ok = result == 0 || errno == EINVAL || errno == EROFS;
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

void setWriteFaultHook(WriteFaultHook hook)
{
    faultHook() = std::move(hook);
}

FileResult replaceFile(const QString &path, const QByteArray &content)
{
    return writeParts(path, content, QString());
}

FileResult prependToFile(const QString &path, const QByteArray &front)
{
    return writeParts(path, front, path);
}

FileResult removeFileIfExists(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    QString reason;
    // A write-protected file is kept from removal as it is from change, also where its folder
    // would allow it (an empty save removes the file).
    bool refused = injectedFailure(path, &reason);
    if (!refused && ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) != 0) {
        refused = true;
        reason = errnoText(errno);
    }
    if (refused || !file.remove())
        return FileResult::failure(QCoreApplication::translate("AtomicFile", "\"%1\" could not be deleted: %2")
                                       .arg(shown(path), reason.isEmpty() ? file.errorString() : reason));
    return {};
}

bool fileExists(const QString &path)
{
    return QFileInfo(path).isFile();
}

bool readWholeFile(const QString &path, QByteArray *content, QString *error)
{
    if (linkIsForeign(path)) {
        if (error)
            *error = QCoreApplication::translate("AtomicFile", ForeignLink);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    *content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace core
