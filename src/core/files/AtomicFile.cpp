#include "core/files/AtomicFile.h"

#include "core/files/FileSwap.h"
#include "core/files/FileSystem.h"
#include "core/files/ShownPath.h"
#include "core/Logging.h"

#include <QCoreApplication>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <cerrno>
#include <limits>
#include <optional>
#include <cstring>
#include <utility>
#include <sys/stat.h>

namespace core {

namespace {
WriteFaultHook &faultHook()
{
    static WriteFaultHook hook;
    return hook;
}

FileResult saveFailure(const QString &path, const QString &reason)
{
    return FileResult::failure(QCoreApplication::translate("AtomicFile", "\"%1\" could not be saved: %2").arg(shownPath(path), reason));
}

bool injectedFailure(const QString &path, QString *reason)
{
    return faultHook() && !faultHook()(path, reason);
}

// Translated where used: the constant is made before any translator is installed.
const char *const ForeignLink = QT_TRANSLATE_NOOP("AtomicFile", "it is a link that another user made");

QString tooLarge(qint64 limit)
{
    return QCoreApplication::translate("AtomicFile", "it is larger than %1 MB, more than any note").arg(limit / (1024 * 1024));
}
} // namespace

QString foreignLink()
{
    return QCoreApplication::translate("AtomicFile", ForeignLink);
}

QString notAFile(unsigned mode)
{
    if (S_ISDIR(mode))
        return QCoreApplication::translate("AtomicFile", "it is a folder, not a file");
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("AtomicFile", "it is a pipe, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate("AtomicFile", "it is a device, not a file");
    return QCoreApplication::translate("AtomicFile", "it is not a file");
}

namespace {

// Its name is hidden: say so, or the user looks for the fault in the visible file.
QString temporaryInTheWay(const QString &temporary, int error)
{
    const QString name = shownPath(temporary);
    FileStatus st;
    if (lookAtName(QFile::encodeName(temporary), &st) && !S_ISREG(st.mode))
        return QCoreApplication::translate("AtomicFile", "the hidden temporary \"%1\" is in the way (%2): %3")
            .arg(name, S_ISDIR(st.mode) ? QCoreApplication::translate("AtomicFile", "a folder of that name") : QCoreApplication::translate("AtomicFile", "not a file"),
                 errnoText(error));
    return QCoreApplication::translate("AtomicFile", "the hidden temporary \"%1\" cannot be made: %2").arg(name, errnoText(error));
}

// Closed when it goes out of scope.
struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    explicit Descriptor(int from) : fd(from) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor() { close(); }
    void close()
    {
        if (fd >= 0)
            closeDescriptor(std::exchange(fd, -1));
    }
};

// The whole file from its first byte, whatever the descriptor's position.
bool readFromStart(int fd, QByteArray *content, QString *error)
{
    QByteArray bytes;
    char chunk[16 * 1024];
    if (!rewind(fd)) {
        *error = errnoText(errno);
        return false;
    }
    for (;;) {
        const qint64 n = readSome(fd, chunk, sizeof chunk);
        if (n < 0) {
            *error = errnoText(errno);
            return false;
        }
        if (n == 0)
            break;
        bytes.append(chunk, n);
    }
    *content = std::move(bytes);
    return true;
}

// The size of the open file; -1 with errno set when it cannot be looked at.
qint64 sizeOf(int fd)
{
    FileStatus st;
    return statusOf(fd, &st) ? st.size : -1;
}

// Whether the last bytes of the open file `whole` are the bytes of `part`, read a megabyte at a
// time from their ends, whatever their size; false with the reason when either cannot be read.
bool endsWithFile(int whole, qint64 wholeSize, int part, qint64 partSize, bool *result, QString *error)
{
    *result = false;
    if (partSize > wholeSize)
        return true;
    constexpr qint64 Chunk = 1 << 20;
    QByteArray a(qsizetype(qMin(Chunk, partSize)), Qt::Uninitialized);
    QByteArray b(a.size(), Qt::Uninitialized);
    for (qint64 done = 0; done < partSize;) {
        const qint64 n = qMin(Chunk, partSize - done);
        if (!readAt(part, partSize - done - n, a.data(), n) || !readAt(whole, wholeSize - done - n, b.data(), n)) {
            *error = errnoText(errno);
            return false;
        }
        if (std::memcmp(a.constData(), b.constData(), size_t(n)) != 0)
            return true;
        done += n;
    }
    *result = true;
    return true;
}

// How a write treats a file that is under the name although the program has not seen it (a sync
// tool renames one into place at any moment).
enum class Unseen {
    Replace, // renamed over
    Merge,   // swapped out and merged in by the write's merge (the archive)
    Keep,    // swapped out and handed back to the caller (a note)
};

// What a write did, for its callers.
struct Written {
    FileResult result;
    bool placed = false;                 // the new version has the name, whatever failed after
    std::optional<QByteArray> displaced = std::nullopt; // Keep: what it swapped out, still under the temporary's name
};

Written writeParts(const QString &path, const QByteArray &first, const QString &copyFrom, Unseen unseen,
                   const DisplacedVersion &merge, int rewrites = 0);

// What an earlier write left under the temporary's name is merged before the name is taken again.
// Two shapes go quietly, found by reading the two files from their ends, whatever their size: the
// version the file holds ends with it (that write was placed: the leftover is the version it
// replaced, all in the file), and, for a prepend, it ends with the file (a prepend killed before
// its rename: the old file stands, as after any such crash). Anything else is merged in. Nothing
// is judged against a file that cannot be read.
FileResult takeInLeftover(const QString &path, const QString &file, const QString &temporary, bool prepend,
                          const DisplacedVersion &merge)
{
    ReadResult opened;
    Descriptor left(openForReading(temporary, &opened, -1));
    if (left.fd < 0) {
        if (opened.status == ReadResult::Status::Missing)
            return {};
        return saveFailure(path, temporaryInTheWay(temporary, EIO) + QLatin1String(" (") + opened.error + QLatin1Char(')'));
    }
    Descriptor now(openForReading(file, &opened, -1));
    if (now.fd < 0 && opened.status != ReadResult::Status::Missing)
        return saveFailure(path, opened.error);
    const qint64 leftSize = sizeOf(left.fd);
    const qint64 nowSize = now.fd >= 0 ? sizeOf(now.fd) : 0;
    if (leftSize < 0 || nowSize < 0)
        return saveFailure(path, errnoText(errno));
    QString why;
    bool contained = false;
    if (!endsWithFile(now.fd, nowSize, left.fd, leftSize, &contained, &why))
        return saveFailure(path, why);
    if (!contained && prepend && leftSize > nowSize && !endsWithFile(left.fd, leftSize, now.fd, nowSize, &contained, &why))
        return saveFailure(path, why);
    if (!contained && !merge)
        return {};
    if (!contained) {
        QByteArray leftBytes, nowBytes;
        if (!readFromStart(left.fd, &leftBytes, &why) || (now.fd >= 0 && !readFromStart(now.fd, &nowBytes, &why)))
            return saveFailure(path, why);
        // Windows replaces no file that is open.
        left.close();
        now.close();
        const DisplacedOutcome outcome = merge(leftBytes, nowBytes);
        if (!outcome.result)
            return outcome.result;
        // The merge takes the temporary's name as it is placed: what was left goes with it.
        if (outcome.rewrite)
            return writeParts(path, *outcome.rewrite, QString(), Unseen::Merge, merge, 1).result;
    }
    left.close();
    removeName(QFile::encodeName(temporary));
    return {};
}

constexpr int MostRewrites = 4;

// Writes `first`, then the bytes of `copyFrom`, as the new content of `path`, flushed to the disk
// before it takes the name; a file at the name is treated as `unseen` says.
Written writeParts(const QString &path, const QByteArray &first, const QString &copyFrom, Unseen unseen,
                   const DisplacedVersion &merge, int rewrites)
{
    // A symbolic link stays one: the file it points to is replaced.
    const std::optional<QString> end = linkEnd(path);
    if (!end)
        return {saveFailure(path, foreignLink())};
    const QString &file = *end;

    // A note, the options, or a record put in front of the archive: no larger than any reader
    // takes. A merged archive as a whole has no limit.
    const bool wholeArchive = unseen == Unseen::Merge && copyFrom.isEmpty();
    if (!wholeArchive && first.size() > DataFileLimit)
        return {saveFailure(path, QCoreApplication::translate("AtomicFile", "the text is larger than %1 MB, more than a note can hold")
                                      .arg(DataFileLimit / (1024 * 1024)))};
    FileStatus existing;
    const bool exists = statusOfName(QFile::encodeName(file), &existing);
    // A pipe, a device or a folder under the name is not ours to replace.
    if (exists && !S_ISREG(existing.mode))
        return {saveFailure(path, notAFile(existing.mode))};
    // A write-protected file stays protected, although the folder would let it be replaced.
    if (const int refused = exists ? refusedChange(file) : 0)
        return {saveFailure(path, errnoText(refused))};

    const QString temporary = temporaryFor(file);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    // Merged before its name is taken again. A note's leftover is its caller's, before the write.
    if (unseen == Unseen::Merge && rewrites == 0) {
        if (const FileResult taken = takeInLeftover(path, file, temporary, !copyFrom.isEmpty(), merge); !taken)
            return {taken};
    }

    Replacement replacement(file, temporary);
    const auto failed = [&] {
        return Written{saveFailure(path, replacement.temporaryInTheWay()
                                             ? temporaryInTheWay(replacement.temporary(), replacement.error())
                                             : errnoText(replacement.error()))};
    };
    // A new file is its user's alone, whatever the umask; an existing one keeps its mode below.
    if (!replacement.open(Replacement::Start::Unnamed, 0600))
        return failed();
    if (exists)
        keepMode(replacement.descriptor(), existing);

    if (!replacement.write(first))
        return failed();
    // The file copied from stays open until the swap is judged, so that its inode is not reused.
    Descriptor source;
    FileStatus copied;
    bool copiedFile = false;
    if (!copyFrom.isEmpty()) {
        ReadResult opened;
        source.fd = openForReading(copyFrom, &opened, -1);
        if (source.fd < 0 && opened.status != ReadResult::Status::Missing)
            return {saveFailure(path, opened.error)};
        if (source.fd >= 0 && !statusOf(source.fd, &copied))
            return {saveFailure(path, errnoText(errno))};
        if (source.fd >= 0 && !replacement.append(source.fd))
            return failed();
        copiedFile = source.fd >= 0;
        // Where nothing moves over an open file, nothing swaps names either: nothing of it is
        // judged after the move.
        if (!movesOverOpenFiles())
            source.close();
    }
    // Where a full disk would stop it at the latest; a test may also change the file here, as a
    // sync tool can at any moment.
    if (QString reason; injectedFailure(path, &reason))
        return {saveFailure(path, reason)};
    // What this write placed is read back only for a version that came in meanwhile (below).
    const Descriptor placed(unseen == Unseen::Merge && copiedFile ? replacement.openToReadBack() : -1);
    bool swappedOut = false;
    if (!replacement.flush() || !replacement.close())
        return failed();
    const bool sourceStill = source.fd >= 0 && unchangedSince(source.fd, copied);
    if (!(unseen != Unseen::Replace ? replacement.swapIn(&swappedOut) : replacement.place()))
        return failed();
    Written written{{}, true, std::nullopt};
    // Until the folder is flushed, a power cut can bring back the old name's entry. Its failure
    // (a disk error) fails the write, though the new version has the name now.
    const QString folder = QFileInfo(file).absolutePath();
    if (QString reason; injectedFailure(folder, &reason))
        written.result = saveFailure(path, reason);
    else if (!syncFolder(folder))
        written.result = saveFailure(path, errnoText(errno));
    if (!swappedOut)
        return written;
    // Most often what was swapped out is the very file copied from, unchanged: nothing of it is
    // missing from the new version.
    if (sourceStill && isVersion(temporaryName, copied)) {
        removeName(temporaryName);
        // Its last descriptor is this one: the file system frees its blocks when it closes, some
        // milliseconds for a large archive, which a worker spends instead of the caller.
        QThreadPool::globalInstance()->start([fd = std::exchange(source.fd, -1)] { closeDescriptor(fd); });
        return written;
    }

    // A note's is handed back as it is; the archive's may be of any size.
    const ReadResult old = readDataFile(temporary, unseen == Unseen::Keep ? DataFileLimit : -1);
    if (old.status != ReadResult::Status::Read) {
        if (written.result)
            written.result = saveFailure(path, temporaryInTheWay(temporary, EIO) + QLatin1String(" (") + old.error + QLatin1Char(')'));
        return written;
    }
    if (unseen == Unseen::Keep) {
        written.displaced = old.bytes;
        return written;
    }
    if (!written.result)
        return written;
    // What the name holds now, for the merge: read back from the placed version itself where the
    // system lets it, else from the name.
    QByteArray now = first;
    QString why;
    if (copiedFile) {
        const ReadResult back = placed.fd >= 0 ? ReadResult{} : readDataFile(file, -1);
        if (placed.fd >= 0 ? !readFromStart(placed.fd, &now, &why) : back.status != ReadResult::Status::Read)
            return {saveFailure(path, placed.fd >= 0 ? why : back.error), true};
        if (placed.fd < 0)
            now = back.bytes;
    }
    const DisplacedOutcome outcome = merge(old.bytes, now);
    if (!outcome.result)
        return {outcome.result, true};
    if (outcome.rewrite) {
        if (rewrites < MostRewrites)
            return writeParts(path, *outcome.rewrite, QString(), Unseen::Merge, merge, rewrites + 1);
        return {saveFailure(path, QCoreApplication::translate("AtomicFile", "it kept changing while it was written; the "
                                                                            "version it replaced is kept in \"%1\"")
                                      .arg(shownPath(temporary))),
                true};
    }
    removeName(temporaryName);
    return written;
}
} // namespace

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

FileResult replaceFile(const QString &path, const QByteArray &content, const DisplacedVersion &merge)
{
    return logged("replaced", path, content.size(),
                  writeParts(path, content, QString(), merge ? Unseen::Merge : Unseen::Replace, merge).result);
}

FileResult prependToFile(const QString &path, const QByteArray &front, const DisplacedVersion &merge)
{
    return logged("prepended to", path, front.size(),
                  writeParts(path, front, path, merge ? Unseen::Merge : Unseen::Replace, merge).result);
}

FileResult dropSupersededLeftover(const QString &path)
{
    const std::optional<QString> end = linkEnd(path);
    if (!end)
        return {};
    return takeInLeftover(path, *end, temporaryFor(*end), true, {});
}

KeptWrite replaceKeeping(const QString &path, const QByteArray &content)
{
    Written written = writeParts(path, content, QString(), Unseen::Keep, {});
    logged("replaced", path, content.size(), written.result);
    return {std::move(written.result), written.placed, std::move(written.displaced)};
}

// The temporary of a replace has one fixed name per file, so a crash that leaves it behind leaves
// it to be reused by the next save: such files never pile up, and no other file is mistaken for one.
QString temporaryFor(const QString &path)
{
    const QFileInfo target(path);
    return target.dir().filePath(QLatin1Char('.') + target.fileName() + QLatin1String(".saving"));
}

QString partialFor(const QString &temporary)
{
    return temporary + QLatin1String(".partial");
}

namespace {
FileResult deleteFailure(const QString &path, const QString &reason)
{
    return FileResult::failure(
        QCoreApplication::translate("AtomicFile", "\"%1\" could not be deleted: %2").arg(shownPath(path), reason));
}

QString keptAside(const QString &temporary)
{
    return QCoreApplication::translate("AtomicFile", "the version it moved away is kept in the hidden \"%1\"")
        .arg(shownPath(temporary));
}

// What stands in the way of removing the file (only a regular file of ours goes, never a
// write-protected one, also where its folder would allow it); *exists tells whether one is there.
// `askHook`: where a test's fault hook is asked, once per removal.
FileResult removalRefused(const QString &path, bool readFirst, bool askHook, bool *exists)
{
    FileStatus st;
    *exists = statusOfName(QFile::encodeName(path), &st);
    if (!*exists)
        return {};
    if (!S_ISREG(st.mode))
        return deleteFailure(path, notAFile(st.mode));
    // What is removed is read first, and another user's link is never followed.
    if (readFirst && !linkEnd(path))
        return deleteFailure(path, foreignLink());
    if (const int error = refusedChange(path))
        return deleteFailure(path, errnoText(error));
    // Where a full disk would stop it; a test may also change the file here, as a sync tool can at
    // any moment.
    if (QString reason; askHook && injectedFailure(path, &reason))
        return deleteFailure(path, reason);
    return {};
}
} // namespace

FileResult removeFileIfExists(const QString &path)
{
    bool exists = false;
    if (FileResult refused = removalRefused(path, false, true, &exists); !refused || !exists)
        return refused;
    QFile file(path);
    atCall("remove");
    if (!file.remove())
        return deleteFailure(path, file.errorString());
    // Done only once the removal is on the disk: a power cut afterwards must not bring it back.
    if (!syncFolder(QFileInfo(path).absolutePath()))
        return deleteFailure(path, errnoText(errno));
    return {};
}

// The file goes under the temporary's name in one rename, so that a version renamed into place
// after the last look goes with it and is read before anything is removed.
FileResult removable(const QString &path)
{
    bool exists = false;
    if (FileResult refused = removalRefused(path, true, false, &exists); !refused || !exists)
        return refused;
    if (!canRemoveNow(path))
        return deleteFailure(path, errnoText(errno));
    return {};
}

MovedAside moveAside(const QString &path)
{
    bool exists = false;
    if (FileResult refused = removalRefused(path, true, true, &exists); !refused || !exists)
        return {refused};
    const QString temporary = temporaryFor(path);
    const QByteArray name = QFile::encodeName(path);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    if (!renameToFreeName(name, temporaryName)) {
        const int error = errno;
        // Removed meanwhile (on another machine, say): nothing is left to remove.
        if (error == ENOENT)
            return {};
        return {deleteFailure(path, error == EEXIST ? temporaryInTheWay(temporary, error) : errnoText(error))};
    }
    ReadResult moved = readDataFile(temporary);
    if (moved.status == ReadResult::Status::Read)
        return {{}, std::move(moved.bytes)};
    if (moved.status == ReadResult::Status::Missing)
        return {};
    // No file of ours took the name in that instant (a pipe, another user's link): it goes back unread.
    if (renameToFreeName(temporaryName, name))
        return {deleteFailure(path, moved.error)};
    return {deleteFailure(path, keptAside(temporary) + QLatin1String(": ") + moved.error)};
}

FileResult putBack(const QString &path)
{
    const QString temporary = temporaryFor(path);
    if (renameToFreeName(QFile::encodeName(temporary), QFile::encodeName(path)))
        return {};
    return deleteFailure(path, keptAside(temporary) + QLatin1String(": ") + errnoText(errno));
}

ReadResult readLeftover(const QString &path)
{
    const QString temporary = temporaryFor(path);
    FileStatus st;
    // Only a file is a version; anything else there is in the way of the next write, which says so.
    if (!lookAtName(QFile::encodeName(temporary), &st) || !S_ISREG(st.mode))
        return {};
    ReadResult read = readDataFile(temporary);
    if (read.status != ReadResult::Status::Read && read.status != ReadResult::Status::Missing)
        read.error = temporaryInTheWay(temporary, EIO) + QLatin1String(" (") + read.error + QLatin1Char(')');
    return read;
}

FileResult dropLeftover(const QString &path)
{
    const QString temporary = temporaryFor(path);
    if (!removeName(QFile::encodeName(temporary)) && errno != ENOENT)
        return deleteFailure(temporary, errnoText(errno));
    // Flushed once the version is gone, so that a crash leaves it behind only while it is looked at.
    if (!syncFolder(QFileInfo(path).absolutePath()))
        return deleteFailure(path, errnoText(errno));
    return {};
}

int openForReading(const QString &path, ReadResult *result, qint64 limit)
{
    const auto refuse = [&](ReadResult::Status status, const QString &reason) {
        result->status = status;
        result->error = reason;
        return -1;
    };
    const int fd = openToRead(path, result);
    if (fd < 0)
        return -1;
    FileStatus st;
    if (!statusOf(fd, &st)) {
        const int error = errno;
        closeDescriptor(fd);
        return refuse(ReadResult::Status::Failed, errnoText(error));
    }
    if (!S_ISREG(st.mode)) {
        closeDescriptor(fd);
        return refuse(ReadResult::Status::NotADataFile, notAFile(st.mode));
    }
    if (limit >= 0 && st.size > limit) {
        closeDescriptor(fd);
        return refuse(ReadResult::Status::NotADataFile, tooLarge(limit));
    }
    return fd;
}

namespace {
// Reads an opened data file to its end, or its first `most` bytes when that is less.
ReadResult readOpened(int fd, qint64 limit, qint64 most)
{
    ReadResult result;
    FileStatus st;
    statusOf(fd, &st);
    result.size = qMax<qint64>(st.size, 0);
    // A file still growing is read to the limit and one byte more, never further.
    const qint64 cap = qMin<qint64>(most, limit >= 0 ? limit + 1 : std::numeric_limits<qsizetype>::max());
    // Of the size it has (and one byte more to see its end), not of a growing array's next size,
    // since the bytes may be kept as long as the note is.
    QByteArray bytes(qsizetype(qMin<qint64>(result.size + 1, cap)), Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() >= cap)
                break;
            bytes.resize(qsizetype(qMin<qint64>(qint64(bytes.size()) * 2, cap)));
        }
        const qint64 n = readSome(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            result.status = ReadResult::Status::Failed;
            result.error = errnoText(errno);
            closeDescriptor(fd);
            return result;
        }
        if (n == 0)
            break;
        got += n;
    }
    closeDescriptor(fd);
    if (limit >= 0 && got > limit) {
        result.status = ReadResult::Status::NotADataFile;
        result.error = tooLarge(limit);
        return result;
    }
    bytes.truncate(got);
    result.status = ReadResult::Status::Read;
    result.bytes = std::move(bytes);
    return result;
}
} // namespace

ReadResult readDataFile(const QString &path, qint64 limit)
{
    ReadResult result;
    const int fd = openForReading(path, &result, limit);
    if (fd < 0)
        return result;
    return readOpened(fd, limit, std::numeric_limits<qint64>::max());
}

ReadResult readDataFileStart(const QString &path, qint64 whole, qsizetype start)
{
    ReadResult result;
    const int fd = openForReading(path, &result);
    if (fd < 0)
        return result;
    FileStatus st;
    statusOf(fd, &st);
    if (st.size <= whole)
        return readOpened(fd, DataFileLimit, std::numeric_limits<qint64>::max());
    result = readOpened(fd, DataFileLimit, start);
    result.whole = false;
    return result;
}

bool readWholeFile(const QString &path, QByteArray *content, QString *error)
{
    ReadResult read = readDataFile(path);
    if (read.status != ReadResult::Status::Read) {
        if (error)
            *error = read.error;
        return false;
    }
    *content = std::move(read.bytes);
    return true;
}

} // namespace core
