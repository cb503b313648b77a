#include "core/sync/ConflictCopies.h"

#include "core/archive/ArchiveFile.h"
#include "core/archive/ArchiveMerge.h"
#include "core/archive/ArchiveReader.h"
#include "core/due/DueFile.h"
#include "core/files/AtomicFile.h"
#include "core/files/FileSwap.h"
#include "core/files/ShownPath.h"
#include "core/notes/NoteFile.h"
#include "core/sync/ConflictCopy.h"
#include "core/sync/FolderNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace core {

namespace {
// Declared so that lupdate files these texts under the context they are looked up in.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(ConflictCopies)
};

// Whether two files hold the same bytes, compared a part at a time whatever their size.
bool sameFiles(const QString &a, const QString &b)
{
    QFile first(a), second(b);
    if (!QFileInfo(a).isFile() || !QFileInfo(b).isFile() || !first.open(QIODevice::ReadOnly) ||
        !second.open(QIODevice::ReadOnly) || first.size() != second.size())
        return false;
    while (!first.atEnd())
        if (first.read(1 << 20) != second.read(1 << 20))
            return false;
    return true;
}

// Why what was walked could not be read through; empty when it could (or is not there).
QString unreadable(const FileWalk &walked)
{
    if (walked.opened.status != ReadResult::Status::Read && walked.opened.status != ReadResult::Status::Missing)
        return walked.opened.error;
    if (walked.walk.end == RecordWalk::End::ReadFailed)
        return walked.opened.error;
    return QString();
}
} // namespace

ConflictCopies::ConflictCopies(const DataFolder &folder) : m_folder(folder) {}

QString ConflictCopies::keptFolderName()
{
    return QStringLiteral("Memovane kept copies");
}

QString ConflictCopies::keptName(const QString &copyName)
{
    QString name = copyName;
    name.replace(QLatin1String(".sync-conflict-"), QLatin1String(" kept "));
    name.replace(QLatin1String("conflicted copy"), QLatin1String("kept copy"));
    return name;
}

ConflictCopies::Outcome ConflictCopies::takeIn()
{
    Outcome outcome;
    struct Found {
        QString name;
        ConflictCopyName copy;
    };
    QList<Found> archives, notes, dues;
    QList<FolderEntry> entries;
    if (!folderEntries(m_folder.path(), &entries))
        return outcome; // the folder's own failures are told where it is used
    std::sort(entries.begin(), entries.end(), [](const FolderEntry &a, const FolderEntry &b) { return a.name < b.name; });
    for (const FolderEntry &entry : entries) {
        const std::optional<ConflictCopyName> copy = parseConflictCopyName(entry.name);
        if (!copy || copy->of == ConflictCopyName::Of::Options)
            continue;
        // A name that Qt cannot open takes the one it reads as first, the same on every machine.
        if (!entry.spelt && !respell(m_folder.path(), entry, entry.name)) {
            fail(Texts::tr("\"%1\" is a copy that a sync tool made of a note or of the archive, but its name cannot be "
                           "read (%2), so it was not taken in. Rename it.")
                     .arg(shownPath(m_folder.filePath(entry.name)), errnoText(errno)),
                 &outcome);
            continue;
        }
        (copy->of == ConflictCopyName::Of::Archive ? archives : copy->of == ConflictCopyName::Of::Due ? dues : notes)
            .append({entry.name, *copy});
    }
    for (const Found &f : archives)
        takeInArchiveCopy(f.name, &outcome);
    for (const Found &f : notes)
        takeInNoteCopy(f.name, f.copy.slot, f.copy.time, &outcome);
    for (const Found &f : dues)
        takeInDueCopy(f.name, &outcome);
    return outcome;
}

void ConflictCopies::fail(const QString &text, Outcome *outcome)
{
    if (m_told.contains(text))
        return;
    m_told.insert(text);
    outcome->failures.append(text);
}

bool ConflictCopies::removeCopy(const QString &name, Outcome *outcome)
{
    const FileResult removed = removeFileIfExists(m_folder.filePath(name));
    if (!removed) {
        fail(removed.error, outcome);
        return false;
    }
    syncFolder(m_folder.path());
    return true;
}

ConflictCopies::KeptMove ConflictCopies::moveIntoKeptFolder(const DataFolder &dataFolder, const QString &path,
                                                             const QString &stem)
{
    KeptMove out;
    const QString folder = dataFolder.filePath(keptFolderName());
    QDir().mkdir(folder);
    out.kept = folder;
    for (int n = 1; n <= 99; ++n) {
        const QString kept = QDir(folder).filePath(stem + (n == 1 ? QString() : QStringLiteral(" (%1)").arg(n)) + QLatin1String(".txt"));
        if (renameToFreeName(QFile::encodeName(path), QFile::encodeName(kept))) {
            syncFolder(folder);
            syncFolder(dataFolder.path());
            out.outcome = KeptMove::Outcome::Moved;
            out.kept = kept;
            return out;
        }
        out.error = errno;
        if (out.error != EEXIST)
            break;
        if (sameFiles(path, kept)) {
            out.outcome = KeptMove::Outcome::AlreadyKept;
            out.kept = kept;
            return out;
        }
    }
    return out;
}

void ConflictCopies::keep(const QString &name, const QString &why, Outcome *outcome)
{
    const QString copyPath = m_folder.filePath(name);
    // Something that is no file (a pipe, a device) is no copy a sync tool made: it stays.
    if (!QFileInfo(copyPath).isFile()) {
        fail(why + QLatin1Char(' ') + Texts::tr("It is left as it is."), outcome);
        return;
    }
    const KeptMove moved = moveIntoKeptFolder(m_folder, copyPath, keptName(name).chopped(4));
    switch (moved.outcome) {
    case KeptMove::Outcome::Moved:
        fail(why + QLatin1Char(' ') +
                 Texts::tr("It was moved to \"%1\", where no sync tool takes it for a conflict copy and removes it.")
                     .arg(shownPath(moved.kept)),
             outcome);
        return;
    case KeptMove::Outcome::AlreadyKept:
        if (removeCopy(name, outcome))
            fail(why + QLatin1Char(' ') + Texts::tr("The same version is kept in \"%1\".").arg(shownPath(moved.kept)), outcome);
        return;
    case KeptMove::Outcome::Failed: break;
    }
    fail(why + QLatin1Char(' ') +
             Texts::tr("It could not be moved into \"%1\" (%2), so it is left as it is, where the sync tool may "
                       "remove it once more copies of that file come.")
                 .arg(shownPath(moved.kept), errnoText(moved.error)),
         outcome);
}

void ConflictCopies::takeInArchiveCopy(const QString &name, Outcome *outcome)
{
    const QString copyPath = m_folder.filePath(name);
    const QString archivePath = archiveFilePath(m_folder);
    KnownRecords ours;
    const FileWalk archive = walkRecordFile(archivePath, [&](qint64, QByteArrayView record) {
        ours.add(record);
        return true;
    });
    if (const QString why = unreadable(archive); !why.isEmpty()) {
        keep(name,
             Texts::tr("\"%1\" cannot be read (%2), so the notes deleted on another machine, in \"%3\", were not put "
                       "into it.")
                 .arg(shownPath(archivePath), why, shownPath(copyPath)),
             outcome);
        return;
    }
    // What goes in front: the copy's records that the archive lacks, in the copy's order.
    QByteArray front;
    const FileWalk copy = walkRecordFile(copyPath, [&](qint64, QByteArrayView record) {
        if (!ours.contains(record))
            addInFront(&front, record);
        return true;
    });
    if (copy.opened.status == ReadResult::Status::Missing)
        return; // taken in by another copy of the program meanwhile
    if (const QString why = unreadable(copy); !why.isEmpty()) {
        keep(name, Texts::tr("\"%1\" holds notes deleted on another machine, but it cannot be read (%2).").arg(shownPath(copyPath), why),
             outcome);
        return;
    }
    if (copy.walk.end != RecordWalk::End::FileEnd) {
        keep(name,
             Texts::tr("\"%1\" holds notes deleted on another machine, but it is damaged. Its notes can be read in any "
                       "text editor.")
                 .arg(shownPath(copyPath)),
             outcome);
        return;
    }
    if (!front.isEmpty()) {
        const FileResult written = prependToFile(archivePath, front, takeInDisplacedArchive);
        if (!written) {
            keep(name, written.error, outcome);
            return;
        }
    }
    removeCopy(name, outcome);
}

void ConflictCopies::takeInNoteCopy(const QString &name, int slot, const std::optional<QDateTime> &time,
                                    Outcome *outcome)
{
    const QString copyPath = m_folder.filePath(name);
    const QString archivePath = archiveFilePath(m_folder);
    const ReadResult read = readDataFile(copyPath);
    if (read.status == ReadResult::Status::Missing)
        return; // taken in by another copy of the program meanwhile
    if (read.status != ReadResult::Status::Read) {
        keep(name,
             Texts::tr("Note %1 was also saved on another machine, in \"%2\", which cannot be read (%3).")
                 .arg(numberOf(slot))
                 .arg(shownPath(copyPath), read.error),
             outcome);
        return;
    }
    // The very version the note holds: nothing of it is lost.
    const ReadResult note = readDataFile(noteFilePath(m_folder, slot));
    if (note.status == ReadResult::Status::Read && note.bytes == read.bytes) {
        removeCopy(name, outcome);
        return;
    }
    // A tool that writes no time into its names keeps the file's time, the same on every machine.
    const QDateTime when = time ? *time : QFileInfo(copyPath).lastModified().toUTC();
    const std::optional<QByteArray> record = conflictCopyRecord(read.bytes, when);
    if (!record) {
        removeCopy(name, outcome); // an empty file: nothing to keep
        return;
    }
    bool held = false;
    const FileWalk archive = walkRecordFile(archivePath, [&](qint64, QByteArrayView r) {
        held = sameRecord(r, *record);
        return !held;
    });
    if (const QString why = unreadable(archive); !why.isEmpty()) {
        keep(name,
             Texts::tr("Note %1 was also saved on another machine, but the archive \"%2\" cannot be read (%3).")
                 .arg(numberOf(slot))
                 .arg(shownPath(archivePath), why),
             outcome);
        return;
    }
    if (!held) {
        const FileResult written = prependToFile(archivePath, *record, takeInDisplacedArchive);
        if (!written) {
            keep(name,
                 Texts::tr("Note %1 was also saved on another machine, and that version could not be put into the "
                           "archive: %2")
                     .arg(numberOf(slot))
                     .arg(written.error),
                 outcome);
            return;
        }
    }
    if (removeCopy(name, outcome))
        outcome->notes.append({slot, fixedDeletionLine(when)});
}

void ConflictCopies::takeInDueCopy(const QString &name, Outcome *outcome)
{
    const QString copyPath = m_folder.filePath(name);
    const QString duePath = dueFilePath(m_folder);
    const DueRead copy = readDueFile(copyPath);
    if (copy.status == ReadResult::Status::Missing)
        return; // taken in by another copy of the program meanwhile
    if (copy.status != ReadResult::Status::Read || !copy.error.isEmpty()) {
        keep(name, Texts::tr("\"%1\" holds due times of notes set on another machine, but it cannot be read (%2).")
                       .arg(shownPath(copyPath), copy.error),
             outcome);
        return;
    }
    const DueRead due = readDueFile(duePath);
    if ((due.status != ReadResult::Status::Read && due.status != ReadResult::Status::Missing) || !due.error.isEmpty()) {
        keep(name,
             Texts::tr("\"%1\" cannot be read (%2), so the due times set on another machine, in \"%3\", were not put "
                       "into it.")
                 .arg(shownPath(duePath), due.error, shownPath(copyPath)),
             outcome);
        return;
    }
    // Entry by entry the same rule on both machines, so both write the same bytes.
    const QByteArray merged = formatDueFile(mergeDueEntries(due.entries, copy.entries));
    if (due.status == ReadResult::Status::Missing || merged != due.bytes) {
        const FileResult written = replaceFile(duePath, merged);
        if (!written) {
            keep(name, written.error, outcome);
            return;
        }
    }
    removeCopy(name, outcome);
}

} // namespace core
