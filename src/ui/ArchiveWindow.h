#pragma once
// "Notes from the Past": the deleted notes, one at a time from the newest, with recovery into a
// free slot and emptying of the whole archive.
#include "core/archive/ArchiveFile.h"
#include "core/archive/ArchiveReader.h"
#include "core/archive/ArchiveSearch.h"
#include "core/notes/NoteNumber.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <array>
#include <functional>

namespace core {
class NoteSlots;
}

namespace ui {

class ClickableLabel;
class FindPopup;
class HoverButton;
class NoteTextEdit;

class ArchiveWindow : public QWidget {
    Q_OBJECT
public:
    // `isNoteOpen` tells whether a slot's note window is open: such a slot is not free.
    ArchiveWindow(core::NoteSlots &noteSlots, std::function<bool(int slot)> isNoteOpen, QWidget *parent = nullptr);

    // Position of the record on show, 1 = the newest; 0 when nothing could be read.
    int position() const { return m_position; }

    // What the window says when the archive holds no record.
    static QString noRecordText();

    // The find field, with the keyboard in it (Ctrl+F).
    void openFind();
    FindPopup *findPopup() const;
    // How long each piece of the search may hold the window (8 ms); between pieces it answers.
    void setFindPiece(std::chrono::nanoseconds piece) { m_findPiece = piece; }
    // Whether the records holding the word are still being looked for.
    bool isFinding() const { return !m_search.isDone(); }

signals:
    // The user emptied the archive; the window closes.
    void emptied();

protected:
    void showEvent(QShowEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private slots:
    void onOlderClicked();
    void onNewerClicked();
    void onRecoverClicked();
    void onSlotChosen(int slot);
    void onEmptyClicked();
    void onEmptyConfirmed();
    // The archive changed on disk (a note deleted, a recovery elsewhere, a sync, an editor).
    void onArchiveChanged();

private:
    enum class Step { None, First, Next, Previous };
    void onFindWordChanged(const QString &word);
    void onFindStep();
    // Shows the match asked for once it has been found; `step` is the user's next wish.
    void stepToMatch(Step step);
    void showMatch(int position);
    // "Match 2 of 7" for the record on show, as far as the search has come.
    QString foundText() const;
    // The record on show, in words for a screen reader.
    QString recordDescription() const;

    void showRecord();
    // What is on show, for a screen reader: the record's place and date, or that there is none.
    void announceRecord();
    void colorRecord();
    void hideChoices();
    bool choicesShown() const;
    void setKeyboardOrder();
    bool isFree(int slot) const;

    core::NoteSlots &m_slots;
    std::function<bool(int)> m_isNoteOpen;
    int m_position = 1;
    core::ArchiveReader m_reader;
    core::ShownRecord m_shownRecord;
    // The record on show as it was read, to find it again in a changed file; unset when none.
    struct ShownKey {
        QString deletionLine;
        core::ShownRecord record;
        QString text;
        bool matches(const core::ShownNote &note) const
        {
            const core::ShownRecord &r = note.record;
            return note.deletionLine == deletionLine && note.text == text && r.color == record.color &&
                   r.size == record.size && r.importance == record.importance && r.left == record.left &&
                   r.top == record.top;
        }
    };
    std::optional<ShownKey> m_shownKey;

    HoverButton *m_olderButton = nullptr;
    HoverButton *m_newerButton = nullptr;
    HoverButton *m_recoverButton = nullptr;
    HoverButton *m_emptyButton = nullptr;
    HoverButton *m_exitButton = nullptr;
    std::array<HoverButton *, core::NoteCount> m_slotChoices = {};
    HoverButton *m_confirmEmptyButton = nullptr;
    ClickableLabel *m_deletedOnLabel = nullptr;
    NoteTextEdit *m_text = nullptr;

    QPointer<FindPopup> m_find;
    core::ArchiveSearch m_search;
    QTimer m_findTimer; // a piece of the search at each turn of the event loop
    std::chrono::nanoseconds m_findPiece = std::chrono::milliseconds(8);
    Step m_waiting = Step::None; // a step asked for before its match was found
};

} // namespace ui
