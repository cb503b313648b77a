#include "core/AtomicFile.h"

#include "core/Logging.h"

#include <QCoreApplication>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <utility>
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

// Its name is hidden: say so, or the user looks for the fault in the visible file.
QString temporaryInTheWay(const QString &temporary, int error)
{
    const QString name = shown(temporary);
    struct stat st = {};
    if (::lstat(QFile::encodeName(temporary).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return QCoreApplication::translate("AtomicFile", "the hidden temporary \"%1\" is in the way (%2): %3")
            .arg(name, S_ISDIR(st.st_mode) ? QCoreApplication::translate("AtomicFile", "a folder of that name") : QCoreApplication::translate("AtomicFile", "not a file"),
                 errnoText(error));
    return QCoreApplication::translate("AtomicFile", "the hidden temporary \"%1\" cannot be made: %2").arg(name, errnoText(error));
}

// Writes `first`, then the bytes of `copyFrom`, as the new content of `path`, flushed to the disk
// before it takes the name.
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

    struct stat existing = {};
    const bool exists = ::stat(QFile::encodeName(file).constData(), &existing) == 0;
    // A write-protected file stays protected, although the folder would let it be replaced.
    if (exists && ::faccessat(AT_FDCWD, QFile::encodeName(file).constData(), W_OK, AT_EACCESS) != 0)
        return saveFailure(path, errnoText(errno));

    Replacement replacement(file, temporaryFor(file));
    const auto failed = [&] {
        return saveFailure(path, replacement.temporaryInTheWay()
                                     ? temporaryInTheWay(replacement.temporary(), replacement.error())
                                     : errnoText(replacement.error()));
    };
    if (!replacement.open(Replacement::Start::Unnamed, 0666))
        return failed();
    if (exists)
        ::fchmod(replacement.descriptor(), existing.st_mode & 07777); // best effort, as a copy would

    if (!replacement.write(first))
        return failed();
    if (!copyFrom.isEmpty()) {
        QFile old(copyFrom);
        if (old.open(QIODevice::ReadOnly)) {
            QByteArray chunk;
            while (!(chunk = old.read(1 << 20)).isEmpty())
                if (!replacement.write(chunk))
                    return failed();
            if (old.error() != QFileDevice::NoError)
                return saveFailure(path, old.errorString());
        } else if (old.exists()) {
            return saveFailure(path, old.errorString());
        }
    }
    if (!replacement.flush() || !replacement.close() || !replacement.place())
        return failed();
    // Until the folder is flushed, a power cut can bring back the old name's entry.
    if (!syncFolder(QFileInfo(file).absolutePath()))
        return saveFailure(path, errnoText(errno));
    return {};
}
} // namespace

Replacement::Replacement(const QString &target, const QString &temporary)
    : m_target(target), m_temporary(temporary), m_targetName(QFile::encodeName(target)),
      m_temporaryName(QFile::encodeName(temporary))
{
}

Replacement::~Replacement()
{
    discard();
}

void Replacement::discard()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    if (m_named && !m_placed)
        ::unlink(m_temporaryName.constData());
    m_named = false;
}

bool Replacement::fail(bool temporaryInTheWay)
{
    m_error = errno;
    m_temporaryInTheWay = temporaryInTheWay;
    return false;
}

// The only place a new version is opened under a name: a link planted there is never followed.
bool Replacement::open(Start start, mode_t newFileMode)
{
    if (start == Start::Unnamed) {
        const QByteArray folder = QFile::encodeName(QFileInfo(m_target).absolutePath());
        m_fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, newFileMode);
        if (m_fd >= 0)
            return true;
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
            return fail();
    }
    m_fd = ::open(m_temporaryName.constData(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, newFileMode);
    if (m_fd < 0)
        return fail(true);
    m_named = true;
    return true;
}

bool Replacement::write(QByteArrayView bytes)
{
    return writeAll(m_fd, bytes.data(), bytes.size()) || fail();
}

bool Replacement::flush()
{
    return ::fdatasync(m_fd) == 0 || fail();
}

bool Replacement::close()
{
    if (!m_named) {
        // A temporary left by a crash is ours to replace; anything else there stays.
        if (::unlink(m_temporaryName.constData()) != 0 && errno != ENOENT)
            return fail(true);
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, m_temporaryName.constData(), AT_SYMLINK_FOLLOW) != 0)
            return fail(true);
        m_named = true;
    }
    return ::close(std::exchange(m_fd, -1)) == 0 || fail();
}

// The one rename by which any version takes its file's name.
bool Replacement::place()
{
    if (::rename(m_temporaryName.constData(), m_targetName.constData()) != 0)
        return fail();
    m_placed = true;
    return true;
}

int Replacement::takeDescriptor()
{
    return std::exchange(m_fd, -1);
}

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

namespace {
FileResult logged(const char *what, const QString &path, qsizetype bytes, FileResult result)
{
    if (result)
        qCDebug(logFiles).noquote() << what << path << bytes << "bytes";
    else
        qCInfo(logFiles).noquote() << what << "failed:" << result.error;
    return result;
}
} // namespace

FileResult replaceFile(const QString &path, const QByteArray &content)
{
    return logged("replaced", path, content.size(), writeParts(path, content, QString()));
}

FileResult prependToFile(const QString &path, const QByteArray &front)
{
    return logged("prepended to", path, front.size(), writeParts(path, front, path));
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
