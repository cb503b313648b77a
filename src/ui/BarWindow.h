#pragma once
// The bar: 20 note buttons with their LEDs and the archive button. It keeps the open note windows
// and the archive window; closing it ends the program.
#include "core/files/AtomicFile.h"
#include "core/AutoHideRequest.h"
#include "core/notes/NoteNumber.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <bitset>
#include <optional>

namespace desktop {
class TrayIcon;
}

namespace core {
class DueTimes;
class NoteJournal;
class NoteSlots;
}

namespace ui {

class ArchiveWindow;
class AutoHide;
class DueMark;
class FindPopup;
class FoundMark;
class HoverButton;
class LedIndicator;
class NoteWindow;

class BarWindow : public QWidget {
    Q_OBJECT
public:
    BarWindow(core::NoteSlots &noteSlots, const AutoHideRequest &autoHide, QWidget *parent = nullptr);
    ~BarWindow() override;

    // The journal the note windows keep their unsaved changes in; set before start. Null keeps none.
    void setJournal(core::NoteJournal *journal);
    // The notes' due times: a note whose time comes is brought forward, and marked until looked
    // at. Set before start; null keeps none.
    void setDueTimes(core::DueTimes *due);

    // Places and shows the bar (or hides it behind its icon in auto-hide mode), reads the notes
    // and opens the yellow and red ones: prepare() and showPrepared() in one. The bar's map is asked
    // for before the notes' windows are built.
    void start();
    // Puts up the bar itself (not in auto-hide mode), before its notes are read and their windows
    // built, so that the server and the window manager map it meanwhile; start() must follow
    // before the event loop runs again, so the bar is first painted with its lights set.
    void showBarFirst();
    // One step of prepare(), for idle time: the bar and the reading first, then one note a step,
    // each also laid out and drawn once off screen (its X window created, unmapped), so that
    // showing it is only the map and a paint from warm caches. False when nothing is left.
    bool prepareStep();

    enum class Ending { Interactive, Silent };
    // The orderly end: saves every open note and the bar's position, then ends the program.
    // When a note cannot be saved and the user can be asked, the end is called off once so that
    // the text can be rescued; false then.
    bool shutdown(Ending ending);
    // The desktop saves its session: every open note and the bar's place are written as on
    // closing, and the program goes on. Failures go to the error output (nobody may be there to
    // answer a message); the close that ends a log-out tries again and tells the user.
    void saveForSession();

    // The way back from the icon: restored if minimised, shown and raised, without taking the
    // keyboard.
    void bringForward();
    // The same, and the bar takes the keyboard, as a key asked for it: in auto-hide mode it then
    // stays until the keyboard goes elsewhere.
    void takeKeyboard();

    // Whether a note opened from the bar takes the keyboard: from a key it does, from the pointer
    // it shows without taking it, so that typing elsewhere goes on.
    enum class Focus { Leave, Take };
    // Opens the slot's note, or closes it (discarding what was typed) when it is open.
    void toggleNote(int slot, Focus focus = Focus::Leave);
    // Opens the slot's note with the keyboard in its text, or hands an open one the keyboard
    // (brought back first when it was put away).
    void openWithKeyboard(int slot);
    // The first slot that holds no note and whose note is not open; none when every one does.
    std::optional<int> firstFreeSlot() const;
    // Opens that free slot's note holding `text`, unsaved, with the keyboard in it.
    void openNew(int slot, const QString &text);

    // Every open note out of sight, and back, each as it was (unsaved typing, colour, size,
    // place): its window is only unmapped. A note opened or brought back meanwhile shows alone.
    void hideNotes();
    void showNotes();
    // Back when any is away, otherwise away.
    void toggleNotes();
    bool isNoteHidden(int slot) const { return m_hiddenNotes.test(size_t(slot)); }
    // Brings back one put-away note, without the keyboard.
    void bringNoteBack(int slot);

    void toggleArchive();
    // Opens the archive window, or brings it forward when it is open.
    void showArchive();

    // The find field (Ctrl+F), with `word` in it when one is given and the keyboard; the bar comes
    // forward.
    void openFind(const QString &word = QString());
    FindPopup *findPopup() const;
    // Whether the slot's number is marked as holding the word looked for.
    bool isFoundMarked(int slot) const { return m_found.test(size_t(slot)); }

    bool isAutoHide() const;
    // Where the notification-area icon stands on the screen; empty without one.
    QRect trayIconGeometry() const;
    NoteWindow *noteWindow(int slot) const; // null while the note is closed
    bool isNoteOpen(int slot) const;
    ArchiveWindow *archiveWindow() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private slots:
    void onNoteChanged(int slot);
    void onNoteClosedItself(int slot);
    void onBarWanted(int slot);
    void onNextWindowWanted(int afterSlot);
    // Open or not, the note comes to the front, above everything, and leaves the keyboard where it is.
    void onNoteCameDue(int slot);
    void onDueChanged(int slot);

private:
    // Builds the bar, reads the options and the notes and builds the yellow and red notes'
    // windows, all hidden: nothing is shown or written. Once only.
    void prepare();
    // Shows what prepare() built (preparing first if it has not run): the icon, the bar, the
    // notes, and the files that could not be read. Once only.
    void showPrepared();
    // The bar's place (from the options file) and its buttons; once only.
    void placeBar();
    void createButton(int slot);
    // What the slot holds, for the screen reader: in the names of its button and its light.
    void describeSlot(int slot);
    // What the slot holds, in words ("saved, red importance"), with its window open or not.
    QString slotHolds(int slot, bool open) const;
    static QString buttonName(int slot, const QString &holds);
    void describeSlotSoon(int slot);
    void describeChangedSlots();
    void openNote(int slot, Focus focus);
    NoteWindow *buildNote(int slot); // hidden, kept in m_notes
    // Saves every open note with the importance in its record; the errors of those that failed.
    QStringList saveOpenNotes();
    core::FileResult saveBarPosition();
    void showTrayIcon();
    void removeTrayIcon();
    // The icon's menu from the keyboard, by the control that has it.
    void popUpTrayMenu();
    // The icon's entry and the numbers' names follow; true when a name changed.
    bool notesHiddenChanged();
    // Marks the numbers of the notes whose text, typing included, holds the find field's word.
    void markFound();
    void clearFound();
    // Opens the next (`step` 1) or the previous (-1) marked note from the one opened last, or
    // brings it forward when it is open.
    void openNextFound(int step);

    core::NoteSlots &m_slots;
    QPointer<core::NoteJournal> m_journal;
    QPointer<core::DueTimes> m_due;
    std::array<DueMark *, core::NoteCount> m_dueMarks = {}; // made when first shown
    AutoHide *m_autoHide; // a child of the bar
    std::array<HoverButton *, core::NoteCount> m_noteButtons = {};
    std::array<LedIndicator *, core::NoteCount> m_leds = {};
    HoverButton *m_archiveButton = nullptr;
    std::array<QPointer<NoteWindow>, core::NoteCount> m_notes;
    std::bitset<core::NoteCount> m_undescribed; // slots whose names wait for describeChangedSlots
    std::bitset<core::NoteCount> m_changedOutside; // of those, the ones changed by someone else
    std::bitset<core::NoteCount> m_cameDue;        // of those, the ones whose due time came
    std::bitset<core::NoteCount> m_dueSeen;        // of those, the ones whose due mark went
    std::bitset<core::NoteCount> m_hiddenNotes; // open notes put away by hideNotes()
    QPointer<ArchiveWindow> m_archive;
    QPointer<desktop::TrayIcon> m_trayIcon; // a child of the bar, there while the icon is shown
    bool m_started = false;
    bool m_placed = false;
    bool m_shown = false;
    QList<int> m_toBuild; // the notes prepare() has yet to build
    bool m_ending = false;
    bool m_endingWarned = false;

    QPointer<FindPopup> m_find;
    std::array<FoundMark *, core::NoteCount> m_foundMarks = {};
    std::bitset<core::NoteCount> m_found;
    int m_lastFoundOpened = -1;
};

} // namespace ui
