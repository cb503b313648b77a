#include "ui/BarWindow.h"

#include "core/NoteJournal.h"
#include "core/NoteSlots.h"
#include "core/NumberText.h"
#include "core/OptionsFile.h"
#include "desktop/Messages.h"
#include "desktop/Pictures.h"
#include "desktop/Screens.h"
#include "desktop/TrayIcon.h"
#include "desktop/Units.h"
#include "desktop/WindowHints.h"
#include "ui/ArchiveWindow.h"
#include "ui/Controls.h"
#include "ui/NoteWindow.h"
#include "ui/Palette.h"
#include "ui/widgets/HoverButton.h"
#include "ui/widgets/LedIndicator.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>

namespace {
// The bar's controls are laid out in pixels.
constexpr int ButtonLeft = 8, ButtonTop = 16, ButtonSize = 25;
constexpr int LedTop = 8, LedHeight = 8;
} // namespace

BarWindow::BarWindow(NoteSlots &noteSlots, const AutoHideRequest &autoHide, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_slots(noteSlots), m_autoHide(autoHide.autoHide)
{
    setObjectName(QStringLiteral("bar"));
    setWindowTitle(tr("Memovane"));
    setFont(desktop::designFont(QStringLiteral("MS Sans Serif"), 8.25)); // the controls' designed font
    setWindowIcon(desktop::windowPicture("memovane"));
    setFixedSize(desktop::px(8280), desktop::px(705));
    setMouseTracking(true);

    m_autoHideTimer = new QTimer(this);
    m_autoHideTimer->setObjectName(QStringLiteral("autoHideTimer"));
    m_autoHideTimer->setInterval(autoHide.intervalMs);
    connect(m_autoHideTimer, &QTimer::timeout, this, &BarWindow::onAutoHideTimeout);

    createButton(0);

    m_archiveButton = new HoverButton(this);
    m_archiveButton->setGeometry(desktop::pxRect(7680, 120, 495, 495));
    m_archiveButton->setIcon(desktop::picture("archive"));
    m_archiveButton->setIconSize(QSize(24, 24));
    describeControl(m_archiveButton, QStringLiteral("archiveButton"), tr("Recover deleted notes"));
    m_archiveButton->setMouseTracking(true);
    m_archiveButton->setFocusPolicy(Qt::TabFocus);
    connect(m_archiveButton, &QPushButton::clicked, this, &BarWindow::toggleArchive);
    connect(m_archiveButton, &HoverButton::mouseMoved, this, &BarWindow::restartAutoHideCountdown);

    connect(&m_slots, &NoteSlots::ledChanged, this, &BarWindow::onLedChanged);
}

BarWindow::~BarWindow()
{
    for (QPointer<NoteWindow> &note : m_notes)
        delete note.data();
    delete m_archive.data();
}

void BarWindow::setJournal(NoteJournal *journal)
{
    m_journal = journal;
}

NoteJournal *BarWindow::journal() const
{
    return m_journal;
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
    auto *button = new HoverButton(QString::number(slot + 1), this);
    button->setGeometry(ButtonLeft + slot * ButtonSize, ButtonTop, ButtonSize, ButtonSize);
    describeControl(button, QStringLiteral("noteButton%1").arg(slot + 1), tr("Open or close notes"),
                    tr("Note %1").arg(slot + 1));
    button->setMouseTracking(true);
    button->setFocusPolicy(Qt::TabFocus);
    connect(button, &QPushButton::clicked, this, [this, slot] { toggleNote(slot); });
    connect(button, &HoverButton::mouseMoved, this, &BarWindow::restartAutoHideCountdown);
    m_noteButtons[slot] = button;

    auto *led = new LedIndicator(this);
    led->setGeometry(ButtonLeft + slot * ButtonSize, LedTop, ButtonSize, LedHeight);
    describeControl(led, QStringLiteral("led%1").arg(slot + 1),
                    tr("Shows if there is a note, and what the importance is."), tr("Note %1 light").arg(slot + 1));
    connect(led, &LedIndicator::clicked, this, [this, slot] { toggleNote(slot); });
    connect(led, &LedIndicator::mouseMoved, this, &BarWindow::restartAutoHideCountdown);
    m_leds[slot] = led;
    onLedChanged(slot);
    if (slot > 0) {
        button->show();
        button->raise();
        led->show();
        led->raise();
    }
}

void BarWindow::onLedChanged(int slot)
{
    LedIndicator *led = m_leds.at(slot);
    if (!led)
        return;
    const std::optional<int> importance = m_slots.ledImportance(slot);
    led->setColor(importance ? std::optional(palette::importanceColor(*importance)) : std::nullopt);
}

void BarWindow::start()
{
    prepare();
    showPrepared();
}

void BarWindow::prepare()
{
    if (!m_started)
        prepareStep();
    while (!m_toBuild.isEmpty())
        buildNote(m_toBuild.takeFirst())->ensurePolished();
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

    // The designed place is that of the client area; the options file keeps the outer edges.
    // A bar that would be wholly off every screen (a monitor gone, a file from another machine)
    // opens on the nearest one; the options file changes only when the bar is closed.
    const QPoint designed(desktop::px(225), desktop::px(6090));
    setGeometry(QRect(desktop::placeOnScreens(QRect(designed, size())), size()));
    if (const auto position = core::readOptions()) {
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

    for (int slot = 1; slot < NoteCount; ++slot)
        createButton(slot);
    ensurePolished();

    for (int slot : m_slots.load())
        if (!isNoteOpen(slot))
            m_toBuild << slot;
    return !m_toBuild.isEmpty();
}

void BarWindow::showPrepared()
{
    if (m_shown)
        return;
    prepare();
    m_shown = true;

    showTrayIcon();
    QCoreApplication::processEvents();

    // Started minimised, the bar would be hidden at once by its state change: it is hidden
    // straight away instead. An X window made minimised before it was ever mapped may come back
    // iconified when it is restored (Qt maps it before it clears the iconic hint).
    if (m_autoHide)
        hideBar();
    else
        show();

    for (NoteWindow *note : m_notes)
        if (note && !note->isVisible())
            note->showOnTop();

    QStringList unreadable;
    for (int slot = 0; slot < NoteCount; ++slot)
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
    m_trayIcon = new desktop::TrayIcon(desktop::picture("memovane"), tr("Memovane"), this);
    connect(m_trayIcon, &desktop::TrayIcon::hovered, this, &BarWindow::onTrayHovered);
    connect(m_trayIcon, &desktop::TrayIcon::activated, this, &BarWindow::restartAutoHideCountdown);
}

void BarWindow::removeTrayIcon()
{
    delete m_trayIcon.data();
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
        // An unreadable slot's empty window holds nothing to keep; its file is left alone.
        if (!note || (m_slots.isUnreadable(note->slot()) && note->text().isEmpty()))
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
    return core::writeOptions(frame.x() * desktop::TwipsPerPixel, frame.y() * desktop::TwipsPerPixel);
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

void BarWindow::openNote(int slot)
{
    buildNote(slot)->showOnTop();
}

NoteWindow *BarWindow::buildNote(int slot)
{
    auto *note = new NoteWindow(m_slots, slot);
    note->setJournal(m_journal);
    connect(note, &NoteWindow::closedItself, this, &BarWindow::onNoteClosedItself);
    connect(note, &NoteWindow::numberDragStarted, this, &BarWindow::onNoteDragStarted);
    connect(note, &NoteWindow::numberDragEnded, this, &BarWindow::onNoteDragEnded);
    m_notes[slot] = note;
    m_slots.setWindowOpen(slot, true);
    return note;
}

void BarWindow::toggleNote(int slot)
{
    if (!isNoteOpen(slot)) {
        openNote(slot);
        return;
    }
    // What was typed is let go; a slot without a saved note forgets its colour and place too.
    if (!m_slots.hasSavedNote(slot))
        m_slots.resetRecord(slot);
    NoteWindow *note = m_notes[slot];
    note->discardJournal();
    m_notes[slot].clear();
    note->close();
    m_slots.setWindowOpen(slot, false);
}

void BarWindow::onNoteClosedItself(int slot)
{
    m_notes.at(slot).clear();
    m_slots.setWindowOpen(slot, false);
}

void BarWindow::toggleArchive()
{
    if (m_archive && m_archive->isVisible()) {
        m_archive->close();
        return;
    }
    m_archive = new ArchiveWindow(m_slots, [this](int slot) { return isNoteOpen(slot); });
    m_archive->show();
}

void BarWindow::restartAutoHideCountdown()
{
    if (m_autoHide)
        m_autoHideTimer->start();
}

void BarWindow::bringForward()
{
    restartAutoHideCountdown();
    if (windowState() & Qt::WindowMinimized) {
        setVisible(true);
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    // Shown and brought to the front, but not activated: a pointer passing over the icon must not
    // take the keyboard from the note being typed in.
    show();
    raise();
}

void BarWindow::onTrayHovered()
{
    bringForward();
}

void BarWindow::onNoteDragStarted()
{
    m_autoHideTimer->stop();
}

void BarWindow::onNoteDragEnded()
{
    // A running countdown is left alone; only a move over the bar restarts it.
    if (isVisible() && m_autoHide && !m_autoHideTimer->isActive())
        m_autoHideTimer->start();
}

void BarWindow::hideBar()
{
    // Hidden, only the notification-area icon could bring the bar back; without a notification
    // area it is minimised instead and stays in the taskbar.
    if (desktop::isSystemTrayAvailable())
        setVisible(false);
    else
        showMinimized();
}

void BarWindow::onAutoHideTimeout()
{
    // A bar being dragged moves with the pointer; read mid-move, the pointer may be a step ahead.
    if (desktop::isBeingDragged(this))
        return;
    const QPoint C = desktop::clientToScreen(this);
    const QPoint P = desktop::cursorPosition();
    const double top = C.y() - 29;
    const QSize outer = frameGeometry().size();
    const double bottom = top + outer.height() * desktop::TwipsPerPixel / desktop::twipsPerPixelY();
    const double right = C.x() + outer.width() * desktop::TwipsPerPixel / desktop::twipsPerPixelX();
    const bool over = C.x() < P.x() && P.x() < right && top < P.y() && P.y() < bottom;
    if (!over) {
        hideBar();
        m_autoHideTimer->stop();
    }
}

void BarWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) && m_autoHide)
        hideBar();
}

void BarWindow::mousePressEvent(QMouseEvent *event)
{
    m_pressedAt = event->globalPosition().toPoint();
    if (event->button() == Qt::LeftButton)
        desktop::dragWindow(this, m_pressedAt);
}

void BarWindow::mouseMoveEvent(QMouseEvent *event)
{
    // The bar's own surface at x 512 has always counted as the icon's move.
    if (core::roundHalfEven(event->position().x()) == 512)
        bringForward();
    else
        restartAutoHideCountdown();
}
