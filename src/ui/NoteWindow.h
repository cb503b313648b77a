#pragma once
// The window of one open note: its text and the top row of controls. The pop-up columns, the
// drag and the account of the typing are classes of their own.
#include "core/files/AtomicFile.h"

#include <QCryptographicHash>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace core {
class DueTimes;
class NoteJournal;
struct NoteRecord;
class NoteSlots;
class WordFinder;
}

namespace ui {

class ClickableLabel;
class HoverButton;
class NoteChoices;
class NoteDrag;
class NoteDue;
class NoteTextEdit;
class TypingAccount;

class NoteWindow : public QWidget {
    Q_OBJECT
public:
    // A topmost window for the slot's note, placed, coloured and filled from the slot; shown by
    // showOnTop once the caller is ready.
    NoteWindow(core::NoteSlots &noteSlots, int slot, QWidget *parent = nullptr);
    ~NoteWindow() override;

    int slot() const { return m_slot; }
    // The note's text; a long one left out while the window was made is put into its box first,
    // so whatever reads the text here acts on the note's.
    QString text() const;
    void setText(const QString &text);
    // Whether the text on screen, typing included, holds the finder's word.
    bool holdsWord(core::WordFinder &finder) const;

    // Shows the window above every ordinary window, without taking the focus.
    void showOnTop();
    // Shows it the same way but with the keyboard, in its text box: the note was opened by a key.
    void showWithKeyboard();
    // An open note takes the keyboard, in the control that last had it.
    void takeKeyboard();

    // Writes the slot's record and the text on screen; the window stays as it is. On failure
    // nothing claims a save and the result says why.
    core::FileResult save();

    // While the window holds a change that is not on disk, the journal keeps it; null keeps none.
    void setJournal(core::NoteJournal *journal);
    // The due times the number's menu sets and clears, and whose mark the number shows; null: none.
    void setDueTimes(core::DueTimes *due);

    // Takes a journaled text and record, unsaved: the file and the LED stay as they are.
    void restore(const core::NoteRecord &record, const QString &text);
    // The text or the record differs from what the note's file holds.
    bool holdsUnsavedChange() const;
    // The journal of this note goes (saved, deleted, or closed with its typing let go).
    void discardJournal();
    // The text typed here and not saved (the note is closed without saving) goes into the archive
    // as a record of its own, dated now, with the note's colour, size and place; nothing when the
    // text is empty or the saved one.
    core::FileResult archiveUnsavedTyping();

signals:
    // The note was saved or deleted from its own window and the window closes.
    void closedItself(int slot);
    // holdsUnsavedChange() may have changed.
    void unsavedChanged(int slot);
    // The user takes the note by its number to move it; the bar's countdown waits meanwhile.
    void numberDragStarted();
    // The note was dropped, or the pointer passed over the number with no button down.
    void numberDragEnded();
    // Keys that leave the note: to the bar, at this note's number, or to the next open window.
    void barWanted(int slot);
    void nextWindowWanted(int slot);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private slots:
    void onTextChanged();
    void onColorClicked();
    void onColorChosen(int index);
    void onSizeClicked();
    void onSizeChosen(int index);
    void onSaveClicked();
    void onImportanceChosen(int index);
    void onDeleteClicked();
    void onDeleteConfirmed();
    void onEmailClicked();

private:
    // The record's size, place and colour on screen; a size outside the three shows as the small
    // one, a colour outside the palette leaves the colour as it is.
    void applyRecord();
    void applyGeometry();
    void applyColor();
    // Hides every pop-up; a save in progress keeps its first click unless it is `keepingSave`.
    void hidePopups(bool keepingSave = false);
    // Once, when the window first becomes active.
    void addShortcuts();
    // A save from the keyboard: only with a text, as the save button and the importances are.
    void saveWithImportance(std::optional<int> importance);
    void storePosition();
    // The slot's record as `change` leaves it, journaled when it changed.
    void changeRecord(const std::function<void(core::NoteRecord &)> &change);
    // A save asked for by the user: on failure the window stays open and the user is told.
    void saveAndClose();
    // Hands the current text and record to the journal, or lets the journal go once they are back
    // to what is on disk.
    void journalChange();
    // Puts the saved text into its box, once; a long one waits for the window to be on screen.
    void fillText();
    void onFillPiece(bool going);
    void onFilled();
    // Once a save or delete put the version changed elsewhere into the archive: says where it is.
    void tellOutsideVersionArchived(bool deleted);
    void tellRemovedOutside();

    core::NoteSlots &m_slots;
    const int m_slot;
    bool m_savePending = false;
    bool m_fillPending = false;
    bool m_shortcutsMade = false;
    bool m_outsideArchived = false;
    QString m_keptAside; // NoteWriteResult::keptAside, to be told with it

    HoverButton *m_colorButton = nullptr;
    HoverButton *m_sizeButton = nullptr;
    ClickableLabel *m_numberLabel = nullptr;
    HoverButton *m_deleteButton = nullptr;
    HoverButton *m_saveButton = nullptr;
    NoteTextEdit *m_text = nullptr;
    QWidget *m_unsafeMark = nullptr;
    TypingAccount *m_typing = nullptr;
    NoteChoices *m_choices = nullptr;
    NoteDrag *m_drag = nullptr;
    NoteDue *m_due = nullptr;
    QPoint m_placedAt; // where the program last put the window itself
    // While a long text goes in: its file, and its version for the journal taken so far.
    QByteArray m_fillFile;
    std::optional<QCryptographicHash> m_fillVersion;
    qsizetype m_versionedBytes = 0;
};

} // namespace ui
