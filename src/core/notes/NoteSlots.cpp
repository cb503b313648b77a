#include "core/notes/NoteSlots.h"

#include "core/archive/ArchiveFile.h"
#include "core/files/ShownPath.h"
#include "core/sync/ConflictCopies.h"
#include "core/sync/FolderWatcher.h"
#include "core/sync/SyncFolder.h"
#include "core/journal/JournalFile.h"
#include "core/Logging.h"
#include "core/notes/NoteFile.h"
#include "core/files/TextCodec.h"
#include "core/find/WordFinder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace core {

namespace {
// Enough for the five record lines of any note the program writes.
constexpr qsizetype HeadBytes = 4096;
} // namespace

NoteSlots::NoteSlots(const DataFolder &folder, QObject *parent) : QObject(parent), m_folder(folder)
{
    for (int slot = 0; slot < NoteCount; ++slot)
        m_slots[slot].record = m_slots[slot].saved.record = NoteRecord::defaultFor(slot);
}

void NoteSlots::setRecord(int slot, const NoteRecord &record)
{
    m_slots.at(slot).record = record;
}

void NoteSlots::setOnDisk(int slot, Presence presence)
{
    Slot &s = m_slots.at(slot);
    if (s.presence == presence)
        return;
    s.presence = presence;
    emit noteChanged(slot);
}

QList<int> NoteSlots::load()
{
    QList<int> opening;
    for (int slot = 0; slot < NoteCount; ++slot) {
        const QString path = noteFilePath(m_folder, slot);
        // Anything by the note's name that cannot be read (a folder, a pipe, a file larger than any
        // note, no read permission, an I/O error) is kept apart from a missing file: the slot is
        // not free, whatever it holds.
        // Of a long note only the start, for the record; the rest once something needs it.
        ReadResult read = readDataFileStart(path, LongNoteBytes, HeadBytes);
        std::optional<NoteRecord> header;
        if (read.status == ReadResult::Status::Read && !read.whole) {
            header = parseNoteHeader(read.bytes);
            if (!header)
                read = readDataFile(path);
        }
        if (read.status == ReadResult::Status::Missing) {
            m_slots[slot].record = NoteRecord::defaultFor(slot);
            tellWritten(slot, std::nullopt);
            continue;
        }
        if (read.status != ReadResult::Status::Read) {
            m_slots[slot].record = NoteRecord::defaultFor(slot);
            m_slots[slot].readError = unreadable(path, read.error);
            setOnDisk(slot, Presence::taken());
            continue;
        }
        NoteRecord record;
        if (header) {
            record = *header;
            m_slots[slot].saved.body = Saved::Pending{};
            m_slots[slot].saved.size = read.size;
        } else {
            tellWritten(slot, read.bytes);
            record = recordOf(read.bytes);
            keepFile(slot, read.bytes);
        }
        m_slots[slot].record = record;
        m_slots[slot].saved.record = record;
        const int importance = record.importance;
        setOnDisk(slot, Presence::note(importance));
        if (importance == 1 || importance == 2)
            opening << slot;
    }
    // A save killed between its swap and the removal of what it swapped out left that version
    // behind: judged as it would have been then, against the file as it is now. Under a name that
    // holds no file, it is a removal under way, which the journal's recovery finishes with the typing.
    for (int slot = 0; slot < NoteCount; ++slot) {
        if (isUnreadable(slot))
            continue;
        const QString path = noteFilePath(m_folder, slot);
        const ReadResult left = readLeftover(path);
        if (left.status != ReadResult::Status::Read)
            continue;
        if (!hasNote(slot)) {
            m_slots[slot].removalLeft = true;
            continue;
        }
        readBody(slot);
        bool archived = false;
        if (takeInDisplaced(slot, left.bytes, m_slots.at(slot).ownBytes, &archived))
            dropLeftover(path);
    }
    // What a crash left of the archive's last write waits for no later one when nothing of it is
    // missing from the archive.
    dropSupersededLeftover(archiveFilePath(m_folder));
    return opening;
}

QString NoteSlots::unreadable(const QString &path, const QString &reason)
{
    return tr("\"%1\" cannot be read: %2").arg(shownPath(path), reason);
}

QString NoteSlots::savedText(int slot)
{
    readBody(slot);
    const Saved &saved = m_slots.at(slot).saved;
    if (const QByteArray *file = std::get_if<QByteArray>(&saved.body))
        return parseNoteFile(*file).text;
    return std::get<QString>(saved.body);
}

bool NoteSlots::savedTextHolds(int slot, WordFinder &finder)
{
    readBody(slot);
    const Saved &saved = m_slots.at(slot).saved;
    const QByteArray *file = std::get_if<QByteArray>(&saved.body);
    if (!file)
        return finder.isIn(std::get<QString>(saved.body));
    finder.beginPieces();
    bool found = false;
    decodeDocumentText(noteTextBytes(*file), [&](QStringView piece) { found = finder.takePiece(piece); });
    return found;
}

NoteRecord NoteSlots::recordOf(const QByteArray &bytes)
{
    if (const std::optional<NoteRecord> record = parseNoteHeader(bytes))
        return *record;
    return parseNoteFile(bytes).record;
}

QByteArray NoteSlots::longSavedFile(int slot)
{
    readBody(slot);
    const QByteArray *file = std::get_if<QByteArray>(&m_slots.at(slot).saved.body);
    return file ? *file : QByteArray();
}

void NoteSlots::keepFile(int slot, const std::optional<QByteArray> &bytes, const std::optional<QString> &text)
{
    Saved &saved = m_slots.at(slot).saved;
    saved.size = bytes ? bytes->size() : 0;
    if (saved.size > LongNoteBytes)
        saved.body = *bytes;
    else if (!bytes)
        saved.body = QString();
    else
        saved.body = text ? *text : parseNoteFile(*bytes).text;
}

void NoteSlots::readBody(int slot)
{
    if (!std::holds_alternative<Saved::Pending>(m_slots.at(slot).saved.body))
        return;
    const QString path = noteFilePath(m_folder, slot);
    const ReadResult read = readDataFile(path);
    switch (read.status) {
    case ReadResult::Status::Read:
        tellWritten(slot, read.bytes);
        takeBody(slot, read.bytes);
        return;
    case ReadResult::Status::Missing:
        tellWritten(slot, std::nullopt);
        takeBody(slot, std::nullopt);
        return;
    case ReadResult::Status::NotADataFile:
    case ReadResult::Status::Failed: break;
    }
    // Read at start, it would have made the slot unreadable: so it is now, and nothing writes it.
    Slot &s = m_slots[slot];
    keepFile(slot, std::nullopt);
    s.readError = unreadable(path, read.error);
    if (!s.windowOpen)
        s.record = s.saved.record = NoteRecord::defaultFor(slot);
    setOnDisk(slot, Presence::taken());
    emit unusableArrived(slot);
}

void NoteSlots::takeBody(int slot, const std::optional<QByteArray> &bytes)
{
    Slot &s = m_slots[slot];
    const bool recordKept = !(s.record == s.saved.record);
    const NoteRecord kept = s.record;
    s.ownBytes = bytes;
    keepFile(slot, bytes);
    s.saved.record = bytes ? recordOf(*bytes) : NoteRecord::defaultFor(slot);
    s.record = recordKept ? kept : s.saved.record;
    setOnDisk(slot, bytes ? Presence::note(s.saved.record.importance) : Presence::free());
}

QByteArray NoteSlots::versionOf(int slot)
{
    readBody(slot);
    const Slot &s = m_slots.at(slot);
    if (s.outside.waits() && !s.typingBase.isEmpty())
        return s.typingBase;
    return JournalFile::versionOf(s.ownBytes);
}

void NoteSlots::typingBeganFrom(int slot, const QByteArray &base)
{
    readBody(slot);
    Slot &s = m_slots.at(slot);
    if (base.isEmpty() || isUnreadable(slot) || base == versionOf(slot))
        return;
    qCDebug(logSync) << "note" << numberOf(slot) << "changed since the typing brought back began";
    s.outside = Outside::of(s.ownBytes);
    s.typingBase = base;
    if (!s.ownBytes)
        emit removedOutside(slot);
}

bool NoteSlots::isSynced() const
{
    return isSyncedFolder(m_folder.path());
}

FileResult NoteSlots::takeInDisplaced(int slot, const QByteArray &old, const std::optional<QByteArray> &own, bool *archived)
{
    if (own && *own == old)
        return {};
    // Came in from another machine between the last look and the swap (or the removal): kept as one
    // that came earlier.
    const NoteFileContent content = parseNoteFile(old);
    if (content.text.isEmpty())
        return {};
    const FileResult put = putInFront(m_folder, content.record, content.text, QDateTime::currentDateTime());
    if (!put)
        return FileResult::failure(
            (isSynced() ? tr("Note %1 was changed on another machine as it was saved or deleted here, and that version "
                             "could not be put into the archive; it is kept in the hidden file \"%2\".\n\n%3")
                        : tr("Note %1 was changed outside Memovane as it was saved or deleted here, and that version "
                             "could not be put into the archive; it is kept in the hidden file \"%2\".\n\n%3"))
                .arg(numberOf(slot))
                .arg(shownPath(temporaryFor(noteFilePath(m_folder, slot))), put.error));
    qCDebug(logSync) << "note" << numberOf(slot) << "swapped out from outside, put into the archive";
    *archived = true;
    return {};
}

FileResult NoteSlots::takeInLeftover(int slot, bool deleting, bool *archived)
{
    const QString path = noteFilePath(m_folder, slot);
    const ReadResult left = readLeftover(path);
    if (left.status == ReadResult::Status::Missing)
        return {};
    // A file, but larger than any note (a sync tool renamed it into place as the note was written):
    // it waits for no reader that could take it, and is kept whole where the user finds it.
    if (left.status == ReadResult::Status::NotADataFile) {
        const QString stem = QStringLiteral("Memovane %1 kept %2")
                                 .arg(numberOf(slot))
                                 .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
        const ConflictCopies::KeptMove kept = ConflictCopies::moveIntoKeptFolder(m_folder, temporaryFor(path), stem);
        if (kept.outcome == ConflictCopies::KeptMove::Outcome::Moved) {
            m_keptAside = kept.kept;
            m_slots[slot].removalLeft = false;
            return {};
        }
        if (kept.outcome == ConflictCopies::KeptMove::Outcome::AlreadyKept) {
            FileResult dropped = dropLeftover(path);
            if (dropped)
                m_slots[slot].removalLeft = false;
            return dropped;
        }
        return FileResult::failure((deleting ? QCoreApplication::translate("AtomicFile", "\"%1\" could not be deleted: %2")
                                             : QCoreApplication::translate("AtomicFile", "\"%1\" could not be saved: %2"))
                                       .arg(shownPath(path),
                                            tr("\"%1\", a version of it larger than any note, could not be moved into \"%2\": %3")
                                                .arg(shownPath(temporaryFor(path)),
                                                     shownPath(kept.kept), errnoText(kept.error))));
    }
    if (left.status != ReadResult::Status::Read)
        return FileResult::failure((deleting ? QCoreApplication::translate("AtomicFile", "\"%1\" could not be deleted: %2")
                                             : QCoreApplication::translate("AtomicFile", "\"%1\" could not be saved: %2"))
                                       .arg(shownPath(path), left.error));
    if (FileResult taken = takeInDisplaced(slot, left.bytes, m_slots.at(slot).ownBytes, archived); !taken)
        return taken;
    FileResult dropped = dropLeftover(path);
    if (dropped)
        m_slots[slot].removalLeft = false;
    return dropped;
}

FileResult NoteSlots::refusedIfUnreadable(int slot) const
{
    if (!isUnreadable(slot))
        return {};
    return FileResult::failure(
        tr("%1\n\nMemovane leaves that file as it is.").arg(m_slots.at(slot).readError));
}

NoteWriteResult NoteSlots::told(FileResult result, bool archived)
{
    NoteWriteResult out;
    static_cast<FileResult &>(out) = std::move(result);
    out.otherVersionArchived = archived;
    out.keptAside = std::exchange(m_keptAside, QString());
    return out;
}

FileResult NoteSlots::beforeWriting(int slot, bool deleting, bool *archived)
{
    readBody(slot);
    if (FileResult refused = refusedIfUnreadable(slot); !refused)
        return refused;
    if (FileResult taken = archiveOutsideVersion(slot, archived); !taken)
        return taken;
    return takeInLeftover(slot, deleting, archived);
}

NoteWriteResult NoteSlots::save(int slot, const QString &text)
{
    bool archived = false;
    if (FileResult ready = beforeWriting(slot, false, &archived); !ready)
        return told(ready, archived);
    const QString path = noteFilePath(m_folder, slot);
    const NoteRecord record = m_slots.at(slot).record;
    const std::optional<QByteArray> bytes =
        text.isEmpty() ? std::nullopt : std::optional(formatNoteFile(record, text));
    // The version the slot knew, against which whatever the write finds under the name is judged.
    const std::optional<QByteArray> own = m_slots.at(slot).ownBytes;
    FileResult result;
    std::optional<QByteArray> displaced;
    if (bytes) {
        KeptWrite written = replaceKeeping(path, *bytes);
        if (!written.placed)
            return told(written.result, archived);
        result = std::move(written.result);
        displaced = std::move(written.displaced);
    } else {
        MovedAside moved = moveAside(path);
        if (!moved.result)
            return told(moved.result, archived);
        displaced = std::move(moved.bytes);
    }
    // The file holds what was written, though a later step may fail: the slot says so, and never
    // takes its own version for one that came from outside.
    tellWritten(slot, bytes);
    keepFile(slot, bytes, text);
    m_slots[slot].saved.record = record;
    setOnDisk(slot, bytes ? Presence::note(record.importance) : Presence::free());
    if (displaced) {
        FileResult taken = takeInDisplaced(slot, *displaced, own, &archived);
        if (taken)
            taken = dropLeftover(path);
        if (result)
            result = std::move(taken);
    }
    return told(result, archived);
}

NoteWriteResult NoteSlots::deleteNote(int slot, const QString &shownText, const std::function<void()> &beforeRemoval)
{
    bool archived = false;
    if (FileResult ready = beforeWriting(slot, true, &archived); !ready)
        return told(ready, archived);
    const Slot &s = m_slots.at(slot);
    // An emptied box is no reason to lose what was saved: the file's own note goes to the archive.
    const bool shown = !shownText.isEmpty();
    const QString text = shown ? shownText : savedText(slot);
    const NoteRecord record = shown ? s.record : s.saved.record;
    const std::optional<QByteArray> own = s.ownBytes;
    const QString path = noteFilePath(m_folder, slot);
    // Asked first, so that a file that cannot go is mostly told before anything moves.
    if (FileResult refused = removable(path); !refused)
        return told(refused, archived);
    // The move is the check that counts: once it is done, the note has no file under its name, and
    // nothing is archived before it, so a delete that fails leaves no record.
    MovedAside moved = moveAside(path);
    if (!moved.result)
        return told(moved.result, archived);
    if (!text.isEmpty()) {
        if (const FileResult put = putInFront(m_folder, record, text, QDateTime::currentDateTime()); !put) {
            if (moved.bytes) {
                if (const FileResult back = putBack(path); !back)
                    return told(FileResult::failure(put.error + QLatin1String("\n\n") + back.error), archived);
            }
            return told(put, archived);
        }
    }
    if (beforeRemoval)
        beforeRemoval();
    tellWritten(slot, std::nullopt);
    keepFile(slot, std::nullopt);
    m_slots[slot].record = NoteRecord::defaultFor(slot);
    m_slots[slot].saved.record = m_slots[slot].record;
    setOnDisk(slot, Presence::free());
    FileResult result;
    if (moved.bytes) {
        result = takeInDisplaced(slot, *moved.bytes, own, &archived);
        if (result)
            result = dropLeftover(path);
    }
    return told(result, archived);
}

FileResult NoteSlots::finishRemoval(int slot, const JournalFile::Entry *typing)
{
    if (!m_slots.at(slot).removalLeft)
        return {};
    const QString path = noteFilePath(m_folder, slot);
    const ReadResult left = readLeftover(path);
    if (left.status != ReadResult::Status::Read && left.status != ReadResult::Status::Missing)
        return FileResult::failure(
            QCoreApplication::translate("AtomicFile", "\"%1\" could not be deleted: %2").arg(shownPath(path), left.error));
    const QDateTime now = QDateTime::currentDateTime();
    const bool typed = typing && !typing->text.isEmpty();
    if (typed && !newestRecordHolds(m_folder, typing->record, typing->text)) {
        if (const FileResult put = putInFront(m_folder, typing->record, typing->text, now); !put)
            return put;
    }
    // What the note showed when its box was emptied or nothing was typed; or a version from outside.
    if (left.status == ReadResult::Status::Read && !(typed && typing->base == JournalFile::versionOf(left.bytes))) {
        const NoteFileContent content = parseNoteFile(left.bytes);
        if (!content.text.isEmpty() && !newestRecordHolds(m_folder, content.record, content.text)) {
            if (const FileResult put = putInFront(m_folder, content.record, content.text, now); !put)
                return put;
        }
    }
    if (left.status == ReadResult::Status::Read) {
        if (const FileResult dropped = dropLeftover(path); !dropped)
            return dropped;
    }
    m_slots[slot].removalLeft = false;
    qCDebug(logFiles) << "note" << numberOf(slot) << "was being deleted: finished";
    return {};
}

FileResult NoteSlots::archiveTyping(int slot, const QString &text)
{
    return putInFront(m_folder, m_slots.at(slot).record, text, QDateTime::currentDateTime());
}

FileResult NoteSlots::recover(int slot, const NoteRecord &record, const QString &text)
{
    readBody(slot);
    // A note that has just come in from outside is not written over.
    const std::optional<QByteArray> known = m_slots.at(slot).ownBytes;
    catchUp(slot);
    if (m_slots[slot].ownBytes != known && m_slots[slot].ownBytes)
        return FileResult::failure(
            (isSynced() ? tr("Note %1 has just been saved on another machine, so the deleted note was not put there.")
                        : tr("Note %1 has just been written outside Memovane, so the deleted note was not put there."))
                .arg(numberOf(slot)));
    const NoteRecord before = m_slots.at(slot).record;
    m_slots[slot].record = record;
    const FileResult result = save(slot, text);
    if (!result)
        m_slots[slot].record = before;
    return result;
}

void NoteSlots::setWatcher(FolderWatcher *watcher)
{
    if (m_watcher)
        disconnect(m_watcher, nullptr, this, nullptr);
    m_watcher = watcher;
    if (watcher)
    {
        connect(watcher, &FolderWatcher::noteChangedOutside, this, &NoteSlots::onChangedOutside);
        connect(watcher, &FolderWatcher::noteUnusable, this, &NoteSlots::onUnusableOutside);
    }
}

void NoteSlots::setWindowOpen(int slot, bool open)
{
    Slot &s = m_slots.at(slot);
    s.windowOpen = open;
    if (!open && s.outside.waits())
        takeFile(slot, s.outside.file());
}

void NoteSlots::tellWritten(int slot, const std::optional<QByteArray> &bytes)
{
    m_slots[slot].ownBytes = bytes;
    if (m_watcher)
        m_watcher->noteRead(slot, bytes);
}

void NoteSlots::takeFile(int slot, const std::optional<QByteArray> &bytes)
{
    Slot &s = m_slots[slot];
    s.ownBytes = bytes;
    s.outside = {};
    s.typingBase.clear();
    // The watcher could read it, so a file unreadable at start is now the slot's like any other.
    s.readError.clear();
    if (!bytes) {
        keepFile(slot, std::nullopt);
        s.record = s.saved.record = NoteRecord::defaultFor(slot);
        setOnDisk(slot, Presence::free());
        return;
    }
    s.record = s.saved.record = recordOf(*bytes);
    keepFile(slot, bytes);
    setOnDisk(slot, Presence::note(s.saved.record.importance));
}

void NoteSlots::onChangedOutside(int slot, const std::optional<QByteArray> &bytes)
{
    if (!isSlot(slot))
        return;
    Slot &s = m_slots[slot];
    // Nothing of it is on screen yet: the slot takes the file as it is now.
    if (std::holds_alternative<Saved::Pending>(s.saved.body)) {
        takeBody(slot, bytes);
        return;
    }
    const bool changed = bytes != s.ownBytes;
    if (!s.windowOpen) {
        takeFile(slot, bytes);
        if (changed)
            emit changedOutside(slot);
        return;
    }
    // The window keeps what is on screen; the slot tells what is on disk.
    const bool toldRemoved = s.outside.kind == Outside::Kind::Removed;
    // Back to the version the window's text began from: nothing waits.
    const bool backToBase = s.typingBase.isEmpty() ? bytes == s.ownBytes
                                                   : JournalFile::versionOf(bytes) == s.typingBase;
    if (backToBase) {
        if (!s.typingBase.isEmpty())
            s.ownBytes = bytes;
        s.outside = {};
        s.typingBase.clear();
    } else {
        s.outside = Outside::of(bytes);
    }
    qCDebug(logSync) << "note" << numberOf(slot)
                     << (s.outside.waits() ? "is open: the version from outside waits" : "is back to the program's own");
    if (!bytes && s.ownBytes && !toldRemoved)
        emit removedOutside(slot);
    setOnDisk(slot, bytes ? Presence::note(recordOf(*bytes).importance) : Presence::free());
    if (changed)
        emit changedOutside(slot);
}

// Something that is no note arrived under the note's name: the slot is taken, as at start, and
// its file is never written. An open window keeps what is on screen; its save is refused.
void NoteSlots::onUnusableOutside(int slot, const QString &reason)
{
    if (!isSlot(slot))
        return;
    Slot &s = m_slots[slot];
    s.readError = unreadable(noteFilePath(m_folder, slot), reason);
    s.outside = {};
    s.ownBytes.reset();
    if (!s.windowOpen || std::holds_alternative<Saved::Pending>(s.saved.body)) {
        keepFile(slot, std::nullopt);
        s.record = s.saved.record = NoteRecord::defaultFor(slot);
    }
    setOnDisk(slot, Presence::taken());
    emit unusableArrived(slot);
}

void NoteSlots::catchUp(int slot)
{
    if (!m_watcher)
        return;
    // Taken in here, in the save's own steps, rather than told by a signal from within them.
    const std::optional<FolderWatcher::Change> change = m_watcher->lookAtSlot(slot);
    if (!change)
        return;
    if (!change->unusable.isEmpty())
        onUnusableOutside(slot, change->unusable);
    else
        onChangedOutside(slot, change->bytes);
}

FileResult NoteSlots::archiveOutsideVersion(int slot, bool *archived)
{
    catchUp(slot);
    Slot &s = m_slots.at(slot);
    if (!s.outside.waits())
        return {};
    bool put = false;
    if (s.outside.kind == Outside::Kind::Changed) {
        const NoteFileContent content = parseNoteFile(s.outside.bytes);
        if (!content.text.isEmpty()) {
            const FileResult result =
                putInFront(m_folder, content.record, content.text, QDateTime::currentDateTime());
            if (!result)
                return FileResult::failure(
                    (isSynced() ? tr("Note %1 was changed on another machine, and that version could not be put into the "
                                     "archive, so nothing was written.\n\n%2")
                                : tr("Note %1 was changed outside Memovane, and that version could not be put into the "
                                     "archive, so nothing was written.\n\n%2"))
                        .arg(numberOf(slot))
                        .arg(result.error));
            put = true;
        }
    }
    // Seen now: the save's swap must not take it for a version that came in meanwhile.
    s.ownBytes = s.outside.file();
    s.outside = {};
    s.typingBase.clear();
    if (put) {
        qCDebug(logSync) << "note" << numberOf(slot) << "from outside put into the archive";
        *archived = true;
    }
    return {};
}

} // namespace core
