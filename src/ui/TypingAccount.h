#pragma once
// The account of a note's typing. It follows the note's text document change by change and keeps
// the edits the journal appends; while the text or the slot's record differs from the note's file
// it hands them to the journal, and once both are back to the file it lets the journal go.
// It holds no widget: any QTextDocument, a text box's or a bare one, can be followed.
#include "core/journal/JournalFile.h"
#include "core/journal/NoteJournal.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QTextDocument;

namespace core {
class NoteSlots;
} // namespace core

namespace ui {

class TypingAccount : public QObject {
    Q_OBJECT
public:
    // `document` holds the slot's text as a text box does (core::documentText) and outlives this.
    TypingAccount(core::NoteSlots &noteSlots, int slot, QTextDocument *document, QObject *parent = nullptr);

    // Null keeps no journal. The next change is journaled anew.
    void setJournal(core::NoteJournal *journal);
    core::NoteJournal *journal() const { return m_journal; }

    // The typing from now on begins from the note's file as the slot holds it now, or from the
    // file of that version (JournalFile::versionOf).
    void beginFromFile();
    void beginFromVersion(const QByteArray &version);
    // Runs before the journal reads the whole text (a long note's fill is finished there).
    void setBeforeWholeText(std::function<void()> before) { m_beforeWhole = std::move(before); }
    // The saved text went in piece by piece, typing maybe among it: untyped, the document holds
    // the file's text; typed into, it differs from it.
    void takeFilled();
    // Changes to the document are the saved text going in while `filling`, not typing.
    void setFilling(bool filling) { m_filling = filling; }
    // The document holds the text the note's file holds.
    void markSaved();
    // The document was replaced as a whole (with `text`, restored over the note's `saved` text,
    // when those are given): journaled anew.
    void replaced();
    void restored(const QString &text, const QString &saved);

    // The text (after each change, as a text box's textChanged tells it) or the slot's record
    // changed: journaled, or the journal let go once both are back to what the note's file holds.
    void account();
    // The document's modified state says it, and an undo back to the saved text clears it.
    bool differsFromDisk() const;
    // The note's journal goes (saved, deleted, closed).
    void letGo();
    // A text the journal is still to ask for is asked for now: the document is going away.
    void settle();

    // What differsFromDisk() said at the last change.
    bool isUnsaved() const { return m_unsaved; }

signals:
    void unsavedChanged(bool unsaved);

private:
    void onContentsChange(int position, int removed, int added);
    void setUnsaved(bool unsaved);
    QString text() const;

    core::NoteSlots &m_slots;
    const int m_slot;
    QTextDocument *const m_document;
    QPointer<core::NoteJournal> m_journal;
    bool m_journaled = false;
    bool m_filling = false;
    bool m_unsaved = false;
    int m_savedCharacters = 0; // the document's length when it held the saved text
    int m_characters = 1;      // the document's length after the last change seen
    // The edits since the journal last took the note; they follow it only while m_editsFollow.
    QList<core::JournalFile::Edit> m_edits;
    bool m_editsFollow = false;
    std::function<void()> m_beforeWhole;
};

} // namespace ui
