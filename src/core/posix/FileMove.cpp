// A move as POSIX system calls: one rename on one file system; across file systems the file is
// read from a descriptor opened without waiting, copied into a new version at the target, flushed,
// and only then removed.
#include "core/files/FileMove.h"
#include "core/files/FileSystem.h"

#include "core/files/AtomicFile.h"
#include "core/files/ShownPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {
FileResult moveFailure(const QString &from, const QString &reason)
{
    return FileResult::failure(QStringLiteral("%1: %2").arg(shownPath(from), reason));
}
} // namespace

bool isRegularFile(const QString &path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool pathExists(const QString &path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

FileResult moveFile(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    // Looked at before anything is opened: a pipe, a device or a link stays as it is.
    ReadResult opened;
    if (!isRegularFile(from)) {
        const int fd = openForReading(from, &opened, -1);
        if (fd >= 0)
            closeDescriptor(fd); // a link to a file: still not moved
        return moveFailure(from, fd >= 0 || opened.error.isEmpty()
                                     ? QCoreApplication::translate("AtomicFile", "it is not a file")
                                     : opened.error);
    }
    atCall("rename");
    if (::rename(source.constData(), QFile::encodeName(to).constData()) == 0)
        return {};
    if (errno != EXDEV)
        return moveFailure(from, errnoText(errno));
    // Opened without waiting, and checked again once open: what took the name meanwhile is no file.
    const int fd = openForReading(from, &opened, -1);
    if (fd < 0)
        return moveFailure(from, opened.error);
    Replacement copy(to, temporaryFor(to));
    const bool copied = copy.open(Replacement::Start::Unnamed, 0600) && copy.append(fd) && copy.flush() && copy.close() &&
                        copy.place();
    const int error = copy.error();
    closeDescriptor(fd);
    if (!copied)
        return moveFailure(from, errnoText(error));
    if (!syncFolder(QFileInfo(to).absolutePath()))
        return moveFailure(to, errnoText(errno));
    atCall("unlink");
    if (::unlink(source.constData()) != 0)
        return moveFailure(from, errnoText(errno));
    return {};
}

} // namespace core
