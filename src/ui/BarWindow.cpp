#include "ui/BarWindow.h"

#include "core/due/DueTimes.h"
#include "core/find/WordFinder.h"
#include "core/journal/NoteJournal.h"
#include "core/notes/NoteSlots.h"
#include "core/notes/OptionsFile.h"
#include "desktop/Messages.h"
#include "desktop/Pictures.h"
#include "desktop/ScreenReader.h"
#include "desktop/Screens.h"
#include "desktop/TrayIcon.h"
#include "desktop/Units.h"
#include "desktop/WindowHints.h"
#include "ui/ArchiveWindow.h"
#include "ui/AutoHide.h"
#include "ui/Controls.h"
#include "ui/FindPopup.h"
#include "ui/Layout.h"
#include "ui/NoteWindow.h"
#include "ui/Palette.h"
#include "ui/widgets/DueMark.h"
#include "ui/widgets/FoundMark.h"
#include "ui/widgets/HoverButton.h"
#include "ui/widgets/LedIndicator.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QShortcut>
#include <algorithm>

namespace ui {

BarWindow::BarWindow(core::NoteSlots &noteSlots, const AutoHideRequest &autoHide, QWidget *parent)
    // Fixed in size on Windows too, where setFixedSize alone leaves the frame resizable.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_slots(noteSlots), m_autoHide(new AutoHide(this, autoHide))
{
    setObjectName(QStringLiteral("bar"));
    desktop::readAsFrame(this);
    setWindowTitle(tr("Memovane"));
    setFont(toFont(ControlFont));
    setWindowIcon(desktop::windowPicture("memovane"));
    setFixedSize(toPixels(BarLayout::Window).size());
    setMouseTracking(true);

    createButton(0);

    m_archiveButton = new HoverButton(this);
    m_archiveButton->setGeometry(toPixels(BarLayout::ArchiveButton));
    m_archiveButton->setIcon(desktop::picture("archive"));
    m_archiveButton->setIconSize(QSize(24, 24));
    describeControl(m_archiveButton, QStringLiteral("archiveButton"), tr("Recover deleted notes"));
    m_archiveButton->setMouseTracking(true);
    m_archiveButton->setFocusPolicy(Qt::TabFocus);
    connect(m_archiveButton, &QPushButton::clicked, this, &BarWindow::toggleArchive);
    connect(m_archiveButton, &HoverButton::mouseMoved, m_autoHide, &AutoHide::restartCountdown);

    connect(&m_slots, &core::NoteSlots::noteChanged, this, &BarWindow::onNoteChanged);
    connect(&m_slots, &core::NoteSlots::changedOutside, this, [this](int slot) {
        m_changedOutside.set(size_t(slot));
        describeSlotSoon(slot);
    });

    auto *nextWindow = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(nextWindow, &QShortcut::activated, this, [this] { onNextWindowWanted(-1); });
    // The context-menu key arrives as a context menu event; Shift+F10 is its other name.
    auto *menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, &BarWindow::popUpTrayMenu);
    auto *find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] { openFind(); });
    m_autoHide->setHeldWhile([this] {
        return (m_trayIcon && m_trayIcon->isMenuOpen()) || desktop::isMessageOpen() || (m_find && m_find->isVisible());
    });
}

BarWindow::~BarWindow()
{
    for (QPointer<NoteWindow> &note : m_notes)
        delete note.data();
    delete m_archive.data();
}

void BarWindow::setJournal(core::NoteJournal *journal)
{
    m_journal = journal;
}

void BarWindow::setDueTimes(core::DueTimes *due)
{
    if (m_due)
        disconnect(m_due, nullptr, this, nullptr);
    m_due = due;
    for (NoteWindow *note : m_notes)
        if (note)
            note->setDueTimes(due);
    if (!due)
        return;
    connect(due, &core::DueTimes::cameDue, this, &BarWindow::onNoteCameDue);
    connect(due, &core::DueTimes::dueChanged, this, &BarWindow::onDueChanged);
}

void BarWindow::onNoteCameDue(int slot)
{
    NoteWindow *note = isNoteOpen(slot) ? noteWindow(slot) : buildNote(slot);
    // Put away with the others, it comes back alone: its time is what the user asked for.
    bringNoteBack(slot);
    note->showOnTop();
    note->raise();
    m_cameDue.set(size_t(slot));
    describeSlotSoon(slot);
}

void BarWindow::onDueChanged(int slot)
{
    const bool shown = m_due && m_due->isShownDue(slot);
    if (shown && !m_dueMarks.at(slot)) {
        auto *mark = new DueMark(this);
        mark->setObjectName(QStringLiteral("dueMark%1").arg(core::numberOf(slot)));
        const QRect first = toPixels(BarLayout::DueMark);
        mark->setGeometry(first.translated(slot * toPixels(BarLayout::NoteButton).width(), 0));
        m_dueMarks[slot] = mark;
    }
    if (DueMark *mark = m_dueMarks.at(slot)) {
        // Looked at: the window is read as it is activated, and the mark's going is not told.
        if (mark->isVisible() && !shown)
            m_dueSeen.set(size_t(slot));
        mark->setVisible(shown);
        mark->raise();
    }
    describeSlotSoon(slot);
}

NoteWindow *BarWindow::noteWindow(int slot) const
{
    return m_notes.at(slot);
}

bool BarWindow::isNoteOpen(int slot) const
{
    return !m_notes.at(slot).isNull();
}

ArchiveWindow *BarWindow::archiveWindow() const
{
    return m_archive;
}

void BarWindow::createButton(int slot)
{
    if (m_noteButtons[slot])
        return;
    // The controls of the bar are placed in pixels, each one a width to the right of the one before.
    const QRect first = toPixels(BarLayout::NoteButton);
    const int number = core::numberOf(slot);
    auto *button = new HoverButton(QString::number(number), this);
    button->setGeometry(first.translated(slot * first.width(), 0));
    describeControl(button, QStringLiteral("noteButton%1").arg(number), tr("Open or close notes"));
    button->setMouseTracking(true);
    button->setFocusPolicy(Qt::TabFocus);
    connect(button, &QPushButton::clicked, this, [this, slot, button] {
        toggleNote(slot, button->isClickFromKeyboard() ? Focus::Take : Focus::Leave);
    });
    connect(button, &HoverButton::mouseMoved, m_autoHide, &AutoHide::restartCountdown);
    m_noteButtons[slot] = button;

    auto *led = new LedIndicator(this);
    const QRect firstLed = toPixels(BarLayout::Led);
    led->setGeometry(firstLed.translated(slot * firstLed.width(), 0));
    describeControl(led, QStringLiteral("led%1").arg(number),
                    tr("Shows if there is a note, and what the importance is."));
    connect(led, &LedIndicator::clicked, this, [this, slot] { toggleNote(slot); });
    connect(led, &LedIndicator::mouseMoved, m_autoHide, &AutoHide::restartCountdown);
    m_leds[slot] = led;
    led->showImportance(m_slots.importance(slot));
    describeSlot(slot);
    if (slot > 0) {
        button->show();
        button->raise();
        led->show();
        led->raise();
    }
}

void BarWindow::onNoteChanged(int slot)
{
    if (m_find && m_find->isVisible())
        markFound();
    if (LedIndicator *led = m_leds.at(slot))
        led->showImportance(m_slots.importance(slot));
    describeSlotSoon(slot);
}

void BarWindow::describeSlotSoon(int slot)
{
    // A save lights the LED and then closes the window: told once, when both are done, a screen
    // reader does not read out a state that lasted no time.
    if (m_undescribed.none())
        QMetaObject::invokeMethod(this, &BarWindow::describeChangedSlots, Qt::QueuedConnection);
    m_undescribed.set(size_t(slot));
}

void BarWindow::describeChangedSlots()
{
    for (int slot = 0; slot < core::NoteCount; ++slot) {
        if (!m_undescribed.test(size_t(slot)) || !m_noteButtons.at(slot))
            continue;
        const QString before = m_noteButtons.at(slot)->accessibleName();
        describeSlot(slot);
        const QString now = m_noteButtons.at(slot)->accessibleName();
        // A screen reader hears what the slot holds now. A note that only opened is not told: its
        // window is read as it takes the keyboard.
        if (m_cameDue.test(size_t(slot)))
            desktop::announce(isNoteOpen(slot) ? static_cast<QWidget *>(m_notes[slot]) : this,
                              tr("Due now: %1", "the note's number and what its slot holds").arg(now));
        else if (m_dueSeen.test(size_t(slot)))
            continue;
        else if (m_changedOutside.test(size_t(slot)))
            desktop::announce(this, (m_slots.isSynced()
                                         ? tr("Changed on another machine: %1", "the note's number and what its slot holds")
                                         : tr("Changed outside Memovane: %1", "the note's number and what its slot holds"))
                                        .arg(now));
        else if (now != before && !(isNoteOpen(slot) && before == buttonName(slot, slotHolds(slot, false))))
            desktop::announce(this, now);
    }
    m_undescribed.reset();
    m_changedOutside.reset();
    m_cameDue.reset();
    m_dueSeen.reset();
}

QString BarWindow::slotHolds(int slot, bool open) const
{
    QString holds;
    if (m_slots.isUnreadable(slot)) {
        holds = tr("its file cannot be read");
    } else if (const std::optional<int> importance = m_slots.importance(slot)) {
        const QString names[] = {tr("saved, green importance"), tr("saved, yellow importance"),
                                 tr("saved, red importance"), tr("saved, blue importance")};
        holds = core::isImportance(*importance) ? names[*importance] : tr("saved");
    } else {
        holds = tr("empty");
    }
    if (open) {
        holds = tr("%1, open", "what a slot holds, and its note's window is open").arg(holds);
        if (const NoteWindow *note = m_notes.at(slot); note && note->holdsUnsavedChange())
            holds = tr("%1, unsaved changes", "an open note whose window holds changes it has not saved").arg(holds);
        if (isNoteHidden(slot))
            holds = tr("%1, put away", "an open note whose window is out of sight with the others").arg(holds);
    }
    if (m_due && m_due->isShownDue(slot))
        holds = tr("%1, due", "a note whose due time came and that was not looked at since").arg(holds);
    if (m_found.test(size_t(slot)))
        holds = tr("%1, holds the word you look for", "a note marked by the find field").arg(holds);
    return holds;
}

QString BarWindow::buttonName(int slot, const QString &holds)
{
    return tr("Note %1, %2", "a note's number, and what its slot holds").arg(core::numberOf(slot)).arg(holds);
}

void BarWindow::describeSlot(int slot)
{
    HoverButton *button = m_noteButtons.at(slot);
    LedIndicator *led = m_leds.at(slot);
    if (!button || !led)
        return;
    const QString holds = slotHolds(slot, isNoteOpen(slot));
    const QString name = buttonName(slot, holds);
    const QString ledName = tr("Note %1 light, %2").arg(core::numberOf(slot)).arg(holds);
    // The bridge sends a changed name without its text, which Orca cannot speak: the change is also
    // announced (describeChangedSlots). An unchanged one is not set, so nothing is told twice.
    if (button->accessibleName() != name)
        button->setAccessibleName(name);
    if (led->accessibleName() != ledName) {
        led->setAccessibleName(ledName);
        led->setAccessibleDescription(name);
    }
}

void BarWindow::start()
{
    showPrepared();
}

void BarWindow::showBarFirst()
{
    if (m_autoHide->isOn() || isVisible())
        return;
    placeBar();
    show();
    desktop::flushToServer();
}

void BarWindow::prepare()
{
    if (!m_started)
        prepareStep();
    while (!m_toBuild.isEmpty())
        buildNote(m_toBuild.takeFirst())->ensurePolished();
}

void BarWindow::placeBar()
{
    if (m_placed)
        return;
    m_placed = true;
    // The designed place is that of the client area; the options file keeps the outer edges.
    // A bar that would be wholly off every screen (a monitor gone, a file from another machine)
    // opens on the nearest one; the options file changes only when the bar is closed.
    const QPoint designed = toPixels(BarLayout::Window).topLeft();
    setGeometry(QRect(desktop::placeOnScreens(QRect(designed, size())), size()));
    if (const auto position = core::readOptions(m_slots.folder())) {
        // Applied as read, but held within the 16 bits that X keeps a window's place in: an edited
        // file may hold any number.
        const auto pixels = [](double twips) { return qRound(std::clamp(twips / desktop::TwipsPerPixel, -32768.0, 32767.0)); };
        QPoint frame = pos();
        if (position->left)
            frame.setX(pixels(*position->left));
        if (position->top)
            frame.setY(pixels(*position->top));
        move(desktop::placeOnScreens(QRect(frame, desktop::withEstimatedFrame(this))));
    }

    for (int slot = 1; slot < core::NoteCount; ++slot)
        createButton(slot);
    // The numbers in their order, then the archive (made second, it would come after number 1).
    QList<QWidget *> order(m_noteButtons.begin(), m_noteButtons.end());
    chainTabOrder(order << m_archiveButton);
    ensurePolished();
}

bool BarWindow::prepareStep()
{
    if (m_started) {
        if (m_toBuild.isEmpty())
            return false;
        NoteWindow *note = buildNote(m_toBuild.takeFirst());
        note->winId();
        note->grab(); // the text laid out; fonts, glyphs and the style's pictures cached
        return !m_toBuild.isEmpty();
    }
    m_started = true;
    placeBar();

    for (int slot : m_slots.load())
        if (!isNoteOpen(slot))
            m_toBuild << slot;
    // An unreadable file lights nothing, and so tells the lights nothing; the bar is not painted
    // yet, so its names are right from the start.
    for (int slot = 0; slot < core::NoteCount; ++slot)
        describeSlot(slot);
    m_undescribed.reset();
    return !m_toBuild.isEmpty();
}

void BarWindow::showPrepared()
{
    if (m_shown)
        return;
    if (!m_started)
        prepareStep();
    m_shown = true;

    // The bar's map is asked for before the notes not yet built are built, so that the server and
    // the window manager take it on meanwhile; nothing is painted before the event loop runs again.
    const bool hidden = m_autoHide->isOn();
    if (!hidden)
        showBarFirst();
    prepare();

    showTrayIcon();
    QCoreApplication::processEvents();

    // Started minimised, the bar would be hidden at once by its state change: it is hidden
    // straight away instead. An X window made minimised before it was ever mapped may come back
    // iconified when it is restored (Qt maps it before it clears the iconic hint).
    if (hidden)
        m_autoHide->hide();

    for (NoteWindow *note : m_notes)
        if (note && !note->isVisible())
            note->showOnTop();

    QStringList unreadable;
    for (int slot = 0; slot < core::NoteCount; ++slot)
        if (m_slots.isUnreadable(slot))
            unreadable << m_slots.readError(slot);
    if (!unreadable.isEmpty())
        desktop::showFailure(this, tr("These note files could not be read:\n\n%1\n\n"
                                      "Memovane leaves them as they are: their notes cannot be opened, saved, "
                                      "deleted or recovered into until the files can be read and Memovane "
                                      "is started again.")
                                       .arg(unreadable.join(QLatin1String("\n"))));
}

void BarWindow::showTrayIcon()
{
    if (m_trayIcon)
        return;
    // A StatusNotifier host (Plasma's, LXQt's, GNOME's AppIndicator) tells no pointer over the icon:
    // there a click is the only way back to the hidden bar, and the tip says so.
    const QString tip = m_autoHide->isOn() ? tr("Memovane: click to show the bar") : tr("Memovane");
    m_trayIcon = new desktop::TrayIcon(desktop::picture("memovane"), tip, this);
    connect(m_trayIcon, &desktop::TrayIcon::hovered, this, &BarWindow::bringForward);
    connect(m_trayIcon, &desktop::TrayIcon::activated, m_autoHide, &AutoHide::restartCountdown);
    // Chosen by the user: the bar takes the keyboard, unlike a pointer passing over the icon.
    connect(m_trayIcon, &desktop::TrayIcon::showRequested, this, &BarWindow::takeKeyboard);
    connect(m_trayIcon, &desktop::TrayIcon::archiveRequested, this, &BarWindow::showArchive);
    connect(m_trayIcon, &desktop::TrayIcon::notesToggleRequested, this, &BarWindow::toggleNotes);
    m_trayIcon->setNotesHidden(m_hiddenNotes.any());
    // The countdown waited while the menu was open; the pointer gets its full time again.
    connect(m_trayIcon, &desktop::TrayIcon::menuClosed, m_autoHide, &AutoHide::restartCountdown);
    // As the close button does, so the open notes are saved. Queued: the end removes the icon and
    // its menu, which is still delivering the choice.
    connect(m_trayIcon, &desktop::TrayIcon::quitRequested, this, &QWidget::close, Qt::QueuedConnection);
}

void BarWindow::removeTrayIcon()
{
    delete m_trayIcon.data();
}

void BarWindow::popUpTrayMenu()
{
    if (!m_trayIcon)
        return;
    const QWidget *at = focusWidget() ? focusWidget() : this;
    m_trayIcon->popUpMenu(at->mapToGlobal(at->rect().center()));
}

void BarWindow::contextMenuEvent(QContextMenuEvent *event)
{
    // A right click on the bar stays nothing, as it always was; the key opens the icon's menu.
    if (event->reason() == QContextMenuEvent::Keyboard)
        popUpTrayMenu();
}

bool BarWindow::shutdown(Ending ending)
{
    if (m_ending)
        return true;
    const bool interactive = ending == Ending::Interactive;
    removeTrayIcon();

    const QStringList failures = saveOpenNotes();
    if (!failures.isEmpty()) {
        if (interactive && !m_endingWarned) {
            m_endingWarned = true;
            desktop::showFailure(this, tr("These notes could not be saved:\n\n%1\n\n"
                                          "Memovane stays open so that their text is not lost. Copy it "
                                          "elsewhere or make room on the disk, then close Memovane again.")
                                           .arg(failures.join(QLatin1String("\n"))));
            showTrayIcon();
            return false;
        }
        desktop::printFailures(failures);
    }
    m_ending = true;
    // Every note is on disk now, and nothing needs bringing back; a note that could not be saved
    // keeps its journal for the next start.
    if (m_journal) {
        if (failures.isEmpty())
            m_journal->discardAll();
        else
            m_journal->flushNow();
    }

    setWindowState(windowState() & ~Qt::WindowMinimized);
    setVisible(true);

    const core::FileResult saved = saveBarPosition();
    if (!saved) {
        if (interactive)
            desktop::showFailure(this, tr("The bar's position could not be saved.\n\n%1").arg(saved.error));
        else
            desktop::printFailures({saved.error});
    }

    QCoreApplication::exit(0);
    return true;
}

QStringList BarWindow::saveOpenNotes()
{
    QStringList failures;
    for (NoteWindow *note : m_notes) {
        // An unreadable slot's empty window holds nothing to keep; its file is left alone. A note
        // that equals its file is not written again: its bytes stay as they are, and a sync tool
        // is handed no change by every machine that quits.
        if (!note || (m_slots.isUnreadable(note->slot()) && note->text().isEmpty()) || !note->holdsUnsavedChange())
            continue;
        const core::FileResult result = note->save();
        if (!result)
            failures << result.error;
    }
    return failures;
}

core::FileResult BarWindow::saveBarPosition()
{
    const QPoint frame = pos();
    return core::writeOptions(m_slots.folder(), frame.x() * desktop::TwipsPerPixel, frame.y() * desktop::TwipsPerPixel);
}

void BarWindow::saveForSession()
{
    if (m_ending)
        return;
    QStringList failures = saveOpenNotes();
    if (const core::FileResult saved = saveBarPosition(); !saved)
        failures << saved.error;
    desktop::printFailures(failures);
}

void BarWindow::closeEvent(QCloseEvent *event)
{
    if (m_ending || shutdown(Ending::Interactive))
        event->accept();
    else
        event->ignore();
}

void BarWindow::openNote(int slot, Focus focus)
{
    NoteWindow *note = buildNote(slot);
    if (focus == Focus::Take)
        note->showWithKeyboard();
    else
        note->showOnTop();
}

NoteWindow *BarWindow::buildNote(int slot)
{
    auto *note = new NoteWindow(m_slots, slot);
    note->setJournal(m_journal);
    note->setDueTimes(m_due);
    connect(note, &NoteWindow::closedItself, this, &BarWindow::onNoteClosedItself);
    connect(note, &NoteWindow::unsavedChanged, this, &BarWindow::describeSlotSoon);
    connect(note, &NoteWindow::numberDragStarted, m_autoHide, &AutoHide::pause);
    connect(note, &NoteWindow::numberDragEnded, m_autoHide, &AutoHide::resume);
    connect(note, &NoteWindow::barWanted, this, &BarWindow::onBarWanted);
    connect(note, &NoteWindow::nextWindowWanted, this, &BarWindow::onNextWindowWanted);
    m_notes[slot] = note;
    m_slots.setWindowOpen(slot, true);
    describeSlotSoon(slot);
    return note;
}

void BarWindow::toggleNote(int slot, Focus focus)
{
    if (!isNoteOpen(slot)) {
        openNote(slot, focus);
        return;
    }
    // A note put away is brought back by its number, never closed unseen.
    if (isNoteHidden(slot)) {
        bringNoteBack(slot);
        if (focus == Focus::Take)
            m_notes[slot]->takeKeyboard();
        return;
    }
    NoteWindow *note = m_notes[slot];
    // The note closes with its saved text, and what was typed in it goes into the archive as a
    // record of its own. Where the archive cannot take it, the note stays open with it.
    if (const core::FileResult kept = note->archiveUnsavedTyping(); !kept) {
        desktop::showFailure(note, tr("Note %1 stays open: what you typed in it could not be put into the archive "
                                      "of deleted notes.\n\n%2\n\nSave the note to keep what you typed.")
                                       .arg(core::numberOf(slot))
                                       .arg(kept.error));
        return;
    }
    // A slot without a saved note forgets its colour and place too.
    if (!m_slots.hasNote(slot))
        m_slots.resetRecord(slot);
    note->discardJournal();
    m_notes[slot].clear();
    m_hiddenNotes.reset(size_t(slot));
    note->close();
    m_slots.setWindowOpen(slot, false);
    describeSlotSoon(slot);
}

void BarWindow::openWithKeyboard(int slot)
{
    if (!isNoteOpen(slot))
        return openNote(slot, Focus::Take);
    bringNoteBack(slot);
    m_notes[slot]->takeKeyboard();
}

std::optional<int> BarWindow::firstFreeSlot() const
{
    for (int slot = 0; slot < core::NoteCount; ++slot)
        if (!m_slots.hasNote(slot) && !isNoteOpen(slot) && !m_slots.isUnreadable(slot))
            return slot;
    return std::nullopt;
}

void BarWindow::openNew(int slot, const QString &text)
{
    NoteWindow *note = buildNote(slot);
    if (!text.isEmpty())
        note->setText(text);
    note->showWithKeyboard();
}

void BarWindow::hideNotes()
{
    for (int slot = 0; slot < core::NoteCount; ++slot) {
        NoteWindow *note = m_notes.at(slot);
        if (!note || !note->isVisible())
            continue;
        m_hiddenNotes.set(size_t(slot));
        note->hide();
    }
    if (notesHiddenChanged())
        desktop::announce(this, tr("Every open note is put away"));
}

void BarWindow::showNotes()
{
    for (int slot = 0; slot < core::NoteCount; ++slot)
        if (isNoteHidden(slot) && m_notes.at(slot))
            m_notes.at(slot)->showOnTop();
    m_hiddenNotes.reset();
    if (notesHiddenChanged())
        desktop::announce(this, tr("The notes put away are back"));
}

void BarWindow::toggleNotes()
{
    if (m_hiddenNotes.any())
        showNotes();
    else
        hideNotes();
}

void BarWindow::bringNoteBack(int slot)
{
    if (!isNoteHidden(slot))
        return;
    m_hiddenNotes.reset(size_t(slot));
    if (NoteWindow *note = m_notes.at(slot))
        note->showOnTop();
    notesHiddenChanged();
}

bool BarWindow::notesHiddenChanged()
{
    if (m_trayIcon)
        m_trayIcon->setNotesHidden(m_hiddenNotes.any());
    // Renamed at once and told once, rather than a notice for every number.
    bool changed = false;
    for (int slot = 0; slot < core::NoteCount; ++slot) {
        const QString before = m_noteButtons.at(slot) ? m_noteButtons.at(slot)->accessibleName() : QString();
        describeSlot(slot);
        changed = changed || (m_noteButtons.at(slot) && m_noteButtons.at(slot)->accessibleName() != before);
    }
    return changed;
}

void BarWindow::onNoteClosedItself(int slot)
{
    // A note saved or deleted while it had the keyboard hands it to its number, where the user
    // came from, not to whichever window the window manager picks.
    const NoteWindow *note = m_notes.at(slot);
    const bool hadKeyboard = note && note->isActiveWindow();
    m_notes.at(slot).clear();
    m_hiddenNotes.reset(size_t(slot));
    m_slots.setWindowOpen(slot, false);
    describeSlotSoon(slot);
    if (hadKeyboard && isVisible()) {
        activateWindow();
        m_noteButtons.at(slot)->setFocus(Qt::OtherFocusReason);
    }
}

void BarWindow::onBarWanted(int slot)
{
    takeKeyboard();
    m_noteButtons.at(slot)->setFocus(Qt::ShortcutFocusReason);
}

void BarWindow::onNextWindowWanted(int afterSlot)
{
    // The open notes in their order, then the bar again.
    for (int slot = afterSlot + 1; slot < core::NoteCount; ++slot) {
        if (NoteWindow *note = m_notes.at(slot); note && note->isVisible()) {
            note->takeKeyboard();
            return;
        }
    }
    if (afterSlot >= 0)
        takeKeyboard();
}

void BarWindow::toggleArchive()
{
    if (m_archive && m_archive->isVisible()) {
        m_archive->close();
        return;
    }
    m_archive = new ArchiveWindow(m_slots, [this](int slot) { return isNoteOpen(slot); });
    // The archive window closes once emptied: the bar tells it.
    connect(m_archive, &ArchiveWindow::emptied, this, [this] { desktop::announce(this, ArchiveWindow::noRecordText()); });
    m_archive->show();
}

void BarWindow::showArchive()
{
    if (!m_archive || !m_archive->isVisible()) {
        toggleArchive();
        return;
    }
    m_archive->raise();
    m_archive->activateWindow();
}

FindPopup *BarWindow::findPopup() const
{
    return m_find;
}

void BarWindow::openFind(const QString &word)
{
    if (!m_find) {
        m_find = new FindPopup(this);
        connect(m_find, &FindPopup::wordChanged, this, [this] {
            m_lastFoundOpened = -1;
            markFound();
        });
        connect(m_find, &FindPopup::nextWanted, this, [this] { openNextFound(1); });
        connect(m_find, &FindPopup::previousWanted, this, [this] { openNextFound(-1); });
        connect(m_find, &FindPopup::closed, this, &BarWindow::clearFound);
    }
    // Forward without the keyboard, which the field takes: a bar activated as well would take it
    // back once the window manager maps it, and the field, a pop-up, would go.
    bringForward();
    if (!word.isNull())
        m_find->setWord(word);
    m_find->popUp();
    markFound();
}

void BarWindow::markFound()
{
    if (!m_find)
        return;
    core::WordFinder finder(m_find->word());
    std::bitset<core::NoteCount> found;
    QStringList numbers;
    for (int slot = 0; slot < core::NoteCount && !finder.isEmpty(); ++slot) {
        const NoteWindow *note = m_notes.at(slot);
        if (note ? note->holdsWord(finder) : m_slots.hasNote(slot) && m_slots.savedTextHolds(slot, finder)) {
            found.set(size_t(slot));
            numbers << QString::number(core::numberOf(slot));
        }
    }
    const std::bitset<core::NoteCount> changed = found ^ m_found;
    m_found = found;
    for (int slot = 0; slot < core::NoteCount; ++slot) {
        if (!changed.test(size_t(slot)) || !m_noteButtons.at(slot))
            continue;
        FoundMark *&mark = m_foundMarks.at(slot);
        if (!mark)
            mark = new FoundMark(m_noteButtons.at(slot));
        mark->setVisible(found.test(size_t(slot)));
        describeSlot(slot);
    }
    if (finder.isEmpty())
        m_find->showFound(QString(), false);
    else if (numbers.isEmpty())
        m_find->showFound(tr("In no note"), true);
    else if (numbers.size() == 1)
        m_find->showFound(tr("In note %1", "the number of the note that holds the word").arg(numbers.first()), true);
    else
        m_find->showFound(tr("In notes %1", "the numbers of the notes that hold the word").arg(numbers.join(QLatin1String(", "))),
                          true);
}

void BarWindow::clearFound()
{
    const std::bitset<core::NoteCount> was = m_found;
    m_found.reset();
    for (int slot = 0; slot < core::NoteCount; ++slot) {
        if (!was.test(size_t(slot)))
            continue;
        if (FoundMark *mark = m_foundMarks.at(slot))
            mark->hide();
        describeSlot(slot);
    }
}

void BarWindow::openNextFound(int step)
{
    // What was typed since the word was entered counts too.
    markFound();
    if (m_found.none())
        return;
    int slot = m_lastFoundOpened < 0 && step < 0 ? 0 : m_lastFoundOpened;
    do
        slot = (slot + step + core::NoteCount) % core::NoteCount;
    while (!m_found.test(size_t(slot)));
    m_lastFoundOpened = slot;
    // The keyboard stays in the field, so that Enter goes on to the next one.
    if (NoteWindow *note = m_notes.at(slot))
        note->showOnTop();
    else
        openNote(slot, Focus::Leave);
    m_find->keepKeyboard();
    m_find->showFound(tr("Note %1 opened", "a note that holds the word").arg(core::numberOf(slot)), true);
}

QRect BarWindow::trayIconGeometry() const
{
    return m_trayIcon ? m_trayIcon->geometry() : QRect();
}

bool BarWindow::isAutoHide() const
{
    return m_autoHide->isOn();
}

void BarWindow::bringForward()
{
    m_autoHide->bringBack();
}

void BarWindow::takeKeyboard()
{
    bringForward();
    m_autoHide->holdWhileActive();
    activateWindow();
}

void BarWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        m_autoHide->onBarStateChanged();
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_autoHide->releaseHold();
}

void BarWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        desktop::dragWindow(this, event->globalPosition().toPoint());
}

void BarWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (AutoHide::isIconMove(event->position().x()))
        bringForward();
    else
        m_autoHide->restartCountdown();
}

} // namespace ui
