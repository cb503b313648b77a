#include "ui/TypingAccount.h"

#include "core/files/TextCodec.h"
#include "core/journal/NoteJournal.h"
#include "core/notes/NoteSlots.h"

#include <QTextCursor>
#include <QTextDocument>

#include <limits>

namespace ui {

TypingAccount::TypingAccount(core::NoteSlots &noteSlots, int slot, QTextDocument *document, QObject *parent)
    : QObject(parent), m_slots(noteSlots), m_slot(slot), m_document(document), m_characters(document->characterCount())
{
    // A document tells its changes only once it has a layout (a text box's has one already).
    document->documentLayout();
    connect(document, &QTextDocument::contentsChange, this, &TypingAccount::onContentsChange);
}

QString TypingAccount::text() const
{
    // The raw text, as toPlainText() would turn non-breaking spaces into plain ones.
    return core::fileText(m_document->toRawText());
}

void TypingAccount::setJournal(core::NoteJournal *journal)
{
    m_journal = journal;
    m_editsFollow = false;
}

void TypingAccount::beginFromFile()
{
    if (m_journal)
        m_journal->setFileVersion(m_slot, m_slots.versionOf(m_slot));
}

void TypingAccount::beginFromVersion(const QByteArray &version)
{
    if (m_journal)
        m_journal->setFileVersion(m_slot, version);
}

void TypingAccount::takeFilled()
{
    // Typed into, it is told from the file by its modified state alone, as any long text is.
    m_savedCharacters = m_document->isModified() ? std::numeric_limits<int>::max() : m_document->characterCount();
}

void TypingAccount::markSaved()
{
    m_document->setModified(false);
    m_savedCharacters = m_document->characterCount();
    setUnsaved(false);
}

void TypingAccount::replaced()
{
    m_editsFollow = false;
    account();
}

void TypingAccount::restored(const QString &text, const QString &saved)
{
    m_savedCharacters = int(core::documentText(saved).size()) + 1;
    m_document->setModified(text != saved);
    replaced();
}

// Text typed and erased again is compared only where that costs little: a short note of the saved
// length.
bool TypingAccount::differsFromDisk() const
{
    if (!(m_slots.record(m_slot) == m_slots.savedRecord(m_slot)))
        return true;
    if (!m_document->isModified())
        return false;
    constexpr int CheapCompare = 64 * 1024;
    if (m_document->characterCount() != m_savedCharacters || m_savedCharacters > CheapCompare)
        return true;
    if (text() != m_slots.savedText(m_slot))
        return true;
    m_document->setModified(false);
    return false;
}

void TypingAccount::account()
{
    if (m_filling)
        return;
    const bool differs = differsFromDisk();
    setUnsaved(differs);
    if (!m_journal)
        return;
    if (differs) {
        // The whole text is read only where the journal is written anew, at its hand-off.
        auto whole = [document = QPointer<QTextDocument>(m_document), before = m_beforeWhole] {
            if (before)
                before();
            return document ? core::fileText(document->toRawText()) : QString();
        };
        if (m_editsFollow)
            m_journal->edit(m_slot, m_slots.record(m_slot), m_edits, std::move(whole));
        else
            m_journal->update(m_slot, m_slots.record(m_slot), std::move(whole));
        m_edits.clear();
        m_editsFollow = true;
        m_journaled = true;
    } else if (m_journaled) {
        letGo();
    } else {
        m_edits.clear();
        m_editsFollow = false;
    }
}

void TypingAccount::letGo()
{
    if (m_journal)
        m_journal->discard(m_slot);
    m_journaled = false;
    m_edits.clear();
    m_editsFollow = false;
}

void TypingAccount::settle()
{
    if (m_journal)
        m_journal->settle(m_slot);
}

void TypingAccount::setUnsaved(bool unsaved)
{
    if (m_unsaved == unsaved)
        return;
    m_unsaved = unsaved;
    emit unsavedChanged(unsaved);
}

void TypingAccount::onContentsChange(int position, int removed, int added)
{
    const int length = m_document->characterCount();
    // The document's final line end is counted, as some changes take it away and put it back.
    if (m_characters - removed + added != length)
        m_editsFollow = false; // not a change this account can follow: the journal is written anew
    m_characters = length;
    if (!m_editsFollow)
        return;
    QString inserted;
    if (added > 0) {
        QTextCursor cursor(m_document);
        cursor.setPosition(position);
        cursor.setPosition(qMin(position + added, length - 1), QTextCursor::KeepAnchor);
        inserted = cursor.selectedText();
        if (position + added > length - 1)
            inserted += u'\n';
    }
    m_edits.append({position, removed, inserted});
}

} // namespace ui
