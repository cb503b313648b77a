#pragma once
// The 20 note slots: each one's record, the text last loaded or saved, and whether its file holds a
// note and with which importance. Every change to a file of a note goes through here, so the slots
// always tell what is on disk.
#include "core/files/AtomicFile.h"
#include "core/files/DataFolder.h"
#include "core/journal/JournalFile.h"
#include "core/notes/NoteRecord.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <variant>

namespace core {

class WordFinder;

class FolderWatcher;

// What a save or a delete did: its result, and whether a version of the note changed outside
// (on another machine) went into the archive on the way, which the window tells the user.
struct NoteWriteResult : FileResult {
    bool otherVersionArchived = false;
    // Where a version too large for any note, left under the note's hidden name, was kept whole on
    // the way (in the folder of kept copies); empty when none was.
    QString keptAside;
};

class NoteSlots : public QObject {
    Q_OBJECT
public:
    explicit NoteSlots(const DataFolder &folder, QObject *parent = nullptr);

    const DataFolder &folder() const { return m_folder; }
    // Whether a sync tool shares the folder with other machines, so that a version from outside is
    // another machine's (isSyncedFolder); asked when it is told, as the tool may come later.
    bool isSynced() const;

    // The record an open window edits (colour, size, place) and the next save writes.
    const NoteRecord &record(int slot) const { return m_slots.at(slot).record; }
    void setRecord(int slot, const NoteRecord &record);
    void resetRecord(int slot) { setRecord(slot, NoteRecord::defaultFor(slot)); }

    // The text the note's file holds; a long note's file is read for it the first time it is asked.
    QString savedText(int slot);
    // A long note's file, which its saved text is read from as it is needed; null for a short note.
    QByteArray longSavedFile(int slot);
    // Whether the saved text holds the finder's word; a long note is looked through a piece at a
    // time, never decoded whole.
    bool savedTextHolds(int slot, WordFinder &finder);
    // The size of the note's file as last read or written (0 while there is none), known without
    // reading a long note's text.
    qint64 savedSize(int slot) const { return m_slots.at(slot).saved.size; }
    // The record as the slot's file holds it (the defaults while there is none).
    const NoteRecord &savedRecord(int slot) const { return m_slots.at(slot).saved.record; }

    // Whether a file is there under the note's name, readable or not: such a slot is taken.
    bool hasNote(int slot) const { return m_slots.at(slot).presence.kind != Presence::Kind::Free; }
    // The importance the slot's file holds, whatever the value; none while there is no note or its
    // file cannot be read.
    std::optional<int> importance(int slot) const
    {
        const Presence &p = m_slots.at(slot).presence;
        return p.kind == Presence::Kind::Note ? std::optional(p.importance) : std::nullopt;
    }

    // Reads every note file at start. A file that exists but cannot be read leaves its slot at the
    // defaults and marks it unreadable. Returns the slots whose notes open by themselves (yellow and red).
    // Of a file longer than LongNoteBytes only the record is read; the rest is read when
    // anything first needs it (its text, a save, a delete, a change seen outside).
    QList<int> load();

    // A slot whose file is there but could not be read at start: it holds no note that can be
    // shown, and its file is never written or removed, so that whatever it holds survives.
    bool isUnreadable(int slot) const { return !m_slots.at(slot).readError.isEmpty(); }
    // Names the file and the reason; empty for a readable slot.
    QString readError(int slot) const { return m_slots.at(slot).readError; }

    // Writes the slot's record and `text`; only once it is on disk do the saved text, hasNote() and
    // importance() say so (also when only the folder's flush failed after the file took its
    // name). An empty text removes the file, and the slot holds no note.
    NoteWriteResult save(int slot, const QString &text);

    // Puts the note into the archive and removes its file; the slot goes back to its defaults.
    // The archived text is `shownText` with the slot's record; when the box was emptied, the saved
    // text with the record it was saved with, so that a saved note is never deleted unrecoverably.
    // Nothing shown and nothing saved leaves no record. The file is moved under its hidden name
    // first: one that cannot go (another program holds it open, it is write-protected) is found
    // there, before anything is archived, and leaves the note and the archive as they were; on any
    // failure the slot is untouched. From the move on, a crash leaves a delete under way that the
    // next start finishes (finishRemoval), never a note to show.
    // `beforeRemoval` runs once the text is in the archive, before the moved file goes: what must
    // not outlive the note (the journal of its typing) goes there.
    NoteWriteResult deleteNote(int slot, const QString &shownText, const std::function<void()> &beforeRemoval = {});

    // A delete (or a save of an emptied box) killed once the note's file was under its hidden name
    // left it there, and no file under the note's name: found by load(), finished at start.
    bool removalUnderWay(int slot) const { return m_slots.at(slot).removalLeft; }
    // Finishes such a removal as the delete would have: `typing`, the note's journal when there is
    // one, goes into the archive (unless its newest record holds it already), then the version
    // under the hidden name unless the typing began from it, and that file goes. On a failure
    // nothing is removed, and the caller keeps the typing.
    FileResult finishRemoval(int slot, const JournalFile::Entry *typing);

    // Keeps `text`, typed into the slot's note and let go unsaved, in the archive as a record of
    // its own with the slot's record, dated now. The note's file stays as it is.
    FileResult archiveTyping(int slot, const QString &text);

    // Writes a note taken from the archive into the slot with its own record.
    FileResult recover(int slot, const NoteRecord &record, const QString &text);

    // The watch on the data folder (none in tests that need none): every write and removal is
    // told to it, and what it reports from outside updates the slots. Set before load().
    void setWatcher(FolderWatcher *watcher);
    FolderWatcher *watcher() const { return m_watcher; }
    // Whether the slot's note is open in a window. An open note keeps what is on screen when its
    // file changes outside; that version waits, and goes into the archive before the next save or
    // delete. A window closed without saving lets the slot take it.
    void setWindowOpen(int slot, bool open);
    // The version of the note's file the slot last read or wrote (JournalFile::versionOf).
    QByteArray versionOf(int slot);
    // Typing brought back after a crash began from version `base` of the file: when the file is
    // another now, that is a version changed outside, kept and told as for an open note.
    void typingBeganFrom(int slot, const QByteArray &base);

signals:
    // hasNote() or importance() changed.
    void noteChanged(int slot);
    // The note's file was changed or removed by someone else (another machine, through a sync);
    // after noteChanged, when that is emitted too.
    void changedOutside(int slot);
    // Something that is no note (a pipe, a file larger than any note) came under the slot's name
    // while the program ran; readError(slot) names it.
    void unusableArrived(int slot);
    // The file of a note open in a window was removed outside (deleted on another machine); once
    // until the file is back or the window closes.
    void removedOutside(int slot);

private:
    // What the bar tells of the file under the note's name: none, a note of an importance, or a
    // file that is there but gave no note (unreadable, or no note at all).
    struct Presence {
        enum class Kind { Free, Note, Taken };
        Kind kind = Kind::Free;
        int importance = 0; // of a Note
        static Presence free() { return {}; }
        static Presence note(int importance) { return {Kind::Note, importance}; }
        static Presence taken() { return {Kind::Taken, 0}; }
        bool operator==(const Presence &) const = default;
    };
    // The note as its file holds it.
    struct Saved {
        // Only the record of a long note's file is read yet; its text, once something needs it.
        struct Pending {};
        NoteRecord record;
        qint64 size = 0; // of the file (0 while there is none)
        // A short note's text, lines ended by CR LF; a long note's file, its text read from it as it
        // is needed (the text beside it would be a second copy, twice the size of its bytes).
        std::variant<QString, QByteArray, Pending> body;
    };
    // A version of the note's file from outside, waiting while the note is open in a window until
    // the next save or delete archives it or the window's closing takes it.
    struct Outside {
        enum class Kind { Nothing, Changed, Removed };
        Kind kind = Kind::Nothing;
        QByteArray bytes; // the file as it now is, while Changed
        bool waits() const { return kind != Kind::Nothing; }
        std::optional<QByteArray> file() const
        {
            return kind == Kind::Changed ? std::optional(bytes) : std::nullopt;
        }
        static Outside of(const std::optional<QByteArray> &file)
        {
            return file ? Outside{Kind::Changed, *file} : Outside{Kind::Removed, {}};
        }
    };
    struct Slot {
        NoteRecord record; // as the window edits it; the next save writes it
        Saved saved;
        Presence presence;
        QString readError; // while set, the file is never written or removed
        std::optional<QByteArray> ownBytes; // the file as the program last read or wrote it
        Outside outside;
        QByteArray typingBase; // the version typing brought back after a crash began from, while it waits
        bool windowOpen = false;
        bool removalLeft = false; // removalUnderWay()
    };
    // What the file under the note's name now holds: a note with that importance, or none.
    void setOnDisk(int slot, Presence presence);
    FileResult refusedIfUnreadable(int slot) const;
    static QString unreadable(const QString &path, const QString &reason);
    void onUnusableOutside(int slot, const QString &reason);
    void onChangedOutside(int slot, const std::optional<QByteArray> &bytes);
    // The slot takes the file's state: record, saved text, note and importance.
    void takeFile(int slot, const std::optional<QByteArray> &bytes);
    // Takes in a change still on its way, then archives the version waiting from outside.
    FileResult archiveOutsideVersion(int slot, bool *archived);
    // What a save swapped out of the note's name, or a removal moved away: into the archive unless it
    // is `own`, the version the slot last read or wrote, or holds no text.
    FileResult takeInDisplaced(int slot, const QByteArray &old, const std::optional<QByteArray> &own, bool *archived);
    // What an earlier write left under the note's hidden temporary's name, taken in so, and gone.
    // One too large for any note cannot be either: it goes whole into the folder of kept copies
    // (m_keptAside), or the write fails.
    FileResult takeInLeftover(int slot, bool deleting, bool *archived);
    // A save's or a delete's result, with what it kept aside on the way.
    NoteWriteResult told(FileResult result, bool archived);
    // What a save and a delete both do first: the whole file read, an unreadable one refused, the
    // version from outside and what an earlier write left put into the archive.
    FileResult beforeWriting(int slot, bool deleting, bool *archived);
    // Looks at the note's file now and takes in what changed, before the slot's file is written.
    void catchUp(int slot);
    void tellWritten(int slot, const std::optional<QByteArray> &bytes);
    // The file as the slot's saved text: the text kept only while it is short (decoded from the
    // bytes unless given).
    void keepFile(int slot, const std::optional<QByteArray> &bytes, const std::optional<QString> &text = std::nullopt);
    static NoteRecord recordOf(const QByteArray &bytes);
    // A long note's file read now, where only its record was read at start.
    void readBody(int slot);
    // The file as it is now for a slot that knew only its record: a change the user made to the
    // record meanwhile is kept.
    void takeBody(int slot, const std::optional<QByteArray> &bytes);
    const DataFolder m_folder;
    std::array<Slot, NoteCount> m_slots;
    FolderWatcher *m_watcher = nullptr;
    QString m_keptAside; // of the save or delete under way
};

} // namespace core
