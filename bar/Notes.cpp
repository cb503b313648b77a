/*
 * Runs the bar: it opens and closes note windows, toggles the archive window, hides itself when
 * the pointer stays away, and saves the open notes when the program ends. instance() constructs
 * the bar and then calls Form_Load, which adds the tray icon, places the window, makes the
 * remaining buttons and loads the notes. Clicks go through cmdMakeNote_Click, which works on the
 * slot tables shared through OnTop; NoteForm counts from 1 there, the other tables from 0. Pointer
 * movement restarts Timer1 through ResetTimer, and Timer1_Timer decides whether to hide. Closing
 * passes through Form_Unload, which may refuse once.
 */
#include "bar/Notes.h"

#include "archive/Archive.h"
#include "bar/Declares.h"
#include "note/Note1.h"
#include "note/NoteGeometry.h"
#include "platform/AppServices.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/Pictures.h"
#include "platform/Screens.h"
#include "platform/TrayIcon.h"
#include "platform/Units.h"
#include "platform/Windows.h"
#include "store/NoteFile.h"
#include "store/OnTop.h"
#include "store/OptionsFile.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMouseEvent>
#include <algorithm>
#include <cstdio>

using namespace OnTop;

namespace {
// A plain pointer: the constructor sets it and the destructor clears it.
Notes *s_instance = nullptr;

// The bar's controls are laid out in pixels.
constexpr int ButtonLeft = 8, ButtonTop = 16, ButtonSize = 25;
constexpr int LedTop = 8, LedHeight = 8;
// Where no window can be shown (a signal, the session's end), failures go to the error output.
void printFailures(const QStringList &failures)
{
    for (const QString &f : failures)
        std::fprintf(stderr, "memovane: %s\n", qPrintable(f));
}
} // namespace

// With a designed interval of 4000, "5" gives 5000 ms and "2.5" gives 2500, while "30" is out of
// range and keeps 4000. Auto-hide is on in all three cases; empty text leaves it off.
AutoHideRequest readCommandLine(const QString &text, int designedIntervalMs)
{
    AutoHideRequest request;
    request.intervalMs = designedIntervalMs;
    if (text.isEmpty())
        return request;
    request.autoHide = true;
    const double seconds = platform::leadingNumber(QStringView(text));
    if (seconds >= 1 && seconds <= 20)
        request.intervalMs = static_cast<int>(platform::roundHalfEven(seconds * 1000));
    return request;
}

Notes *Notes::instance()
{
    if (!s_instance) {
        s_instance = new Notes;
        s_instance->Form_Load();
    }
    return s_instance;
}

Notes *Notes::existingInstance()
{
    return s_instance;
}

Notes::Notes(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    s_instance = this;
    // Other code reaches the bar through this BarLink pointer and tests it for null, so the
    // destructor has to clear it.
    Bar = this;
    setWindowTitle(QStringLiteral("Memovane"));
    setFont(platform::designFont(QStringLiteral("MS Sans Serif"), 8.25)); // the controls' designed font
    setWindowIcon(platform::picture("memovane"));
    setFixedSize(platform::px(8280), platform::px(705));
    // Without tracking, Qt reports moves only while a mouse button is held, and a pointer merely
    // resting over the bar would not restart the countdown. The child controls get the same
    // setting, as they receive their own mouse events.
    setMouseTracking(true);

    Timer1 = new QTimer(this);
    Timer1->setInterval(4000);
    connect(Timer1, &QTimer::timeout, this, &Notes::Timer1_Timer);

    // Only the first slot is made here; Form_Load makes the others.
    createButton(0);

    cmdArchive = new platform::Button(this);
    cmdArchive->setGeometry(platform::pxRect(7680, 120, 495, 495));
    cmdArchive->setIcon(platform::picture("archive"));
    cmdArchive->setIconSize(QSize(24, 24));
    cmdArchive->setToolTip(QStringLiteral("Recover deleted notes"));
    cmdArchive->setMouseTracking(true);
    cmdArchive->setFocusPolicy(Qt::TabFocus);
    connect(cmdArchive, &QPushButton::clicked, this, &Notes::cmdArchive_Click);
    connect(cmdArchive, &platform::Button::mouseMoved, this, &Notes::cmdArchive_MouseMove);
}

Notes::~Notes()
{
    if (s_instance == this)
        s_instance = nullptr;
    if (Bar == this)
        Bar = nullptr;
}

// Makes the button and LED of slot i, unless they exist already. Both share a left edge: slot 3
// starts at 8 + 3 * 25 = 83 pixels.
void Notes::createButton(int i)
{
    if (cmdMakeNote[i])
        return;
    auto *button = new platform::Button(QString::number(i + 1), this);
    button->setGeometry(ButtonLeft + i * ButtonSize, ButtonTop, ButtonSize, ButtonSize);
    button->setToolTip(QStringLiteral("Open or close notes"));
    button->setMouseTracking(true);
    button->setFocusPolicy(Qt::TabFocus);
    connect(button, &QPushButton::clicked, this, [this, i] { cmdMakeNote_Click(i); });
    connect(button, &platform::Button::mouseMoved, this, [this, i] { cmdMakeNote_MouseMove(i); });
    cmdMakeNote[i] = button;

    auto *led = new platform::Led(this);
    led->setGeometry(ButtonLeft + i * ButtonSize, LedTop, ButtonSize, LedHeight);
    led->setBackColor(ButtonFace);
    led->setToolTip(QStringLiteral("Shows if there is a note, and what the importance is."));
    connect(led, &platform::Led::clicked, this, [this, i] { ledActive_Click(i); });
    connect(led, &platform::Led::mouseMoved, this, [this, i] { ledActive_MouseMove(i); });
    ledActive[i] = led;
    // Qt does not show a child added to a window that is already visible, so the later slots need
    // an explicit show(). Slot 0 is made before the bar is shown and appears with it.
    if (i > 0) {
        button->show();
        button->raise();
        led->show();
        led->raise();
    }
}

void Notes::Form_Load()
{
    // A second call would add to a bar already placed and loaded, so it returns at once.
    if (m_loaded)
        return;
    m_loaded = true;

    Declares::TrayIcon.hWnd = this;
    Declares::TrayIcon.hIcon = windowIcon();
    Declares::TrayIcon.szTip = QStringLiteral("Memovane");
    Declares::Shell_NotifyIcon(Declares::NIM_ADD, Declares::TrayIcon);

    const AutoHideRequest request = readCommandLine(platform::commandLineText(), Timer1->interval());
    AutoHide = request.autoHide;
    Timer1->setInterval(request.intervalMs);

    // The designed place is that of the client area; the options file keeps the outer edges.
    // A bar that would be wholly off every screen (a monitor gone, a file from another machine)
    // opens on the nearest one; the options file changes only when the bar is closed.
    const QPoint designed(platform::px(225), platform::px(6090));
    setGeometry(QRect(platform::placeOnScreens(QRect(designed, size())), size()));
    if (const auto position = store::readOptions()) {
        // Applied as read, but held within the 16 bits that X keeps a window's place in: an edited
        // file may hold any number.
        const auto pixels = [](double twips) { return qRound(std::clamp(twips / platform::TwipsPerPixel, -32768.0, 32767.0)); };
        // Starts from the designed place, so a coordinate missing from the options file keeps its
        // designed value.
        QPoint frame = pos();
        if (position->left)
            frame.setX(pixels(*position->left));
        if (position->top)
            frame.setY(pixels(*position->top));
        // move() places the outer frame, whereas setGeometry() above placed the client area.
        move(platform::placeOnScreens(QRect(frame, platform::withEstimatedFrame(this))));
    }

    platform::processEvents();

    // Started minimised, the bar would be hidden at once by its Resize: it is hidden straight
    // away instead. An X window made minimised before it was ever mapped may come back iconified
    // when it is restored (Qt maps it before it clears the iconic hint).
    if (AutoHide)
        hideBar();
    else
        show();

    for (int i = 1; i < NoteCount; ++i)
        createButton(i);

    // Comes after the loop because setLedColor ignores a slot whose LED has not been made.
    store::loadNotes();
}

// Order matters here: the notes are saved while the end can still be called off, m_ending is set
// next, and only then are the position written and the program ended. Returns true when closing
// may go ahead.
bool Notes::Form_Unload(bool interactive)
{
    if (m_ending)
        return true;
    // Taken away first and put back below if the end is called off.
    Declares::Shell_NotifyIcon(Declares::NIM_DELETE, Declares::TrayIcon);

    const QStringList failures = saveOpenNotes();
    if (!failures.isEmpty()) {
        // The warning is given once. On the next attempt the flag is set, so failures are only
        // printed and the program ends even though those notes are unsaved.
        if (interactive && !m_unloadWarned) {
            m_unloadWarned = true;
            platform::showFailure(this, QStringLiteral("These notes could not be saved:\n\n%1\n\n"
                                                       "Memovane stays open so that their text is not lost. Copy it "
                                                       "elsewhere or make room on the disk, then close Memovane again.")
                                            .arg(failures.join(QLatin1String("\n"))));
            Declares::Shell_NotifyIcon(Declares::NIM_ADD, Declares::TrayIcon);
            return false;
        }
        printFailures(failures);
    }
    // From here on closeEvent accepts at once and saveForSession does nothing, so events arriving
    // during the shutdown cannot start a second round of saving.
    m_ending = true;

    // Restored and made visible before saveBarPosition reads pos(), as the bar may be hidden or
    // minimised at this point.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    setVisible(true);

    // Unlike an unsaved note, a lost position does not stop the program from ending; it is only
    // reported.
    const platform::FileResult saved = saveBarPosition();
    if (!saved) {
        if (interactive)
            platform::showFailure(this, QStringLiteral("The bar's position could not be saved.\n\n%1").arg(saved.error));
        else
            printFailures({saved.error});
    }

    platform::endProgram();
    return true;
}

QStringList Notes::saveOpenNotes()
{
    QStringList failures;
    for (int slot = 0; slot < NoteCount; ++slot) {
        // A slot can be flagged open without having a window; there is no text to save then.
        if (!NoteOpen[slot] || !NoteForm[slot + 1])
            continue;
        const platform::FileResult result = NoteForm[slot + 1]->SaveThisNote(NoteInfo[slot].LEDColor);
        if (!result)
            failures << result.error;
    }
    return failures;
}

platform::FileResult Notes::saveBarPosition()
{
    // pos() includes the frame, which matches the move() in Form_Load. Pixels are multiplied by
    // TwipsPerPixel here and divided by it on loading, so the bar returns to the same place.
    const QPoint frame = pos();
    return store::writeOptions(frame.x() * platform::TwipsPerPixel, frame.y() * platform::TwipsPerPixel);
}

void Notes::saveForSession()
{
    if (m_ending)
        return;
    QStringList failures = saveOpenNotes();
    if (const platform::FileResult saved = saveBarPosition(); !saved)
        failures << saved.error;
    printFailures(failures);
}

void Notes::closeEvent(QCloseEvent *event)
{
    if (m_ending || Form_Unload(true))
        event->accept();
    else
        event->ignore();
}

void Notes::openNote(int slot)
{
    // cmdMakeNote_Click toggles, so without this test an open note would be closed.
    if (!NoteOpen[slot])
        cmdMakeNote_Click(slot);
}

// Toggles a slot. Opening gives a new window its number, text, size and colour before it is shown;
// closing takes the other path below.
void Notes::cmdMakeNote_Click(int Index)
{
    if (!NoteOpen[Index]) {
        NoteOpen[Index] = true;
        PutOnTop = true;
        auto *w = new Note1;
        // Stored before SizeTheNote and ColorTheNote run, since both find the window through
        // NoteForm.
        NoteForm[Index + 1] = w;
        const QString number = QString::number(Index + 1);
        w->Tag = number;
        w->lblNoteNumber->setText(number);
        w->Text1->setText(NoteText[Index]);
        SizeTheNote(static_cast<qint16>(Index));
        ColorTheNote(static_cast<qint16>(Index));
        w->showOnTop();
        return;
    }
    // An LED in the button-face colour means that the slot holds no note, so its record is reset
    // to the defaults before the window closes.
    if (ledActive[Index]->backColor() == ButtonFace)
        SetDefaultNote(static_cast<qint16>(Index));
    // Cleared before close(), so that code run by the closing already finds the slot marked as
    // closed.
    NoteOpen[Index] = false;
    NoteForm[Index + 1]->close();
}

void Notes::ledActive_Click(int Index)
{
    cmdMakeNote_Click(Index);
}

void Notes::cmdArchive_Click()
{
    if (NoteOpen[ArchiveEntry]) {
        // Cleared here as well as in the archive's own unloading, so the flag is right even when
        // no archive window exists.
        NoteOpen[ArchiveEntry] = false;
        if (Archive *w = Archive::existingInstance())
            w->close();
        return;
    }
    NoteOpen[ArchiveEntry] = true;
    Archive::instance()->show();
}

void Notes::SizeTheNote(qint16 Note)
{
    note::sizeNote(NoteForm[Note + 1], NoteInfo[Note]);
}

void Notes::ColorTheNote(qint16 Note)
{
    note::colorNote(NoteForm[Note + 1], NoteInfo[Note]);
}

void Notes::SetDefaultNote(qint16 Note)
{
    OnTop::SetDefaultNote(Note);
}

void Notes::ResetTimer()
{
    // Without auto-hide the timer is left untouched, so pointer movement never starts a countdown.
    if (AutoHide) {
        Timer1->stop();
        Timer1->start();
    }
}

void Notes::cmdMakeNote_MouseMove(int)
{
    ResetTimer();
}

void Notes::ledActive_MouseMove(int)
{
    ResetTimer();
}

void Notes::cmdArchive_MouseMove()
{
    ResetTimer();
}

// Has two sources: the bar's own mouse moves, where X is a position, and the tray icon, where X is
// a message number. Both restart the countdown, and a value equal to TrayMouseMove also brings the
// bar back.
void Notes::Form_MouseMove(double X, double)
{
    ResetTimer();
    if (platform::roundHalfEven(X) != platform::TrayMouseMove)
        return;
    if (isMinimised()) {
        setVisible(true);
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    // Shown and brought to the front, but not activated: a pointer passing over the icon must not
    // take the keyboard from the note being typed in.
    show();
    raise();
}

void Notes::Form_MouseDown(Qt::MouseButton Button)
{
    if (Button == Qt::LeftButton)
        platform::dragWindow(this, m_pressedAt);
}

void Notes::hideBar()
{
    // Hidden, only the notification-area icon could bring the bar back; without a notification
    // area it is minimised instead and stays in the taskbar.
    if (platform::isSystemTrayAvailable())
        setVisible(false);
    else
        showMinimized();
}

void Notes::Form_Resize()
{
    // With auto-hide on, a minimised bar goes on to be hidden, leaving the tray icon to bring it
    // back.
    if (isMinimised() && AutoHide)
        hideBar();
}

// Hides the bar if the pointer is outside it when the countdown runs out. The timer repeats, so a
// pointer over the bar, or a drag in progress, just puts the question off by another interval.
void Notes::Timer1_Timer()
{
    // A bar being dragged moves with the pointer; read mid-move, the pointer may be a step ahead.
    if (platform::isBeingDragged(this))
        return;
    const QPoint C = platform::clientToScreen(this);
    const QPoint P = platform::cursorPosition();
    // The client area's top is moved up by 29 pixels: with the client at y = 200 the tested area
    // begins at 171. The comparisons are strict, so a pointer exactly on 171 counts as outside.
    const double top = C.y() - 29;
    const QSize outer = frameGeometry().size();
    const double bottom = top + outer.height() * platform::TwipsPerPixel / platform::twipsPerPixelY();
    const double right = C.x() + outer.width() * platform::TwipsPerPixel / platform::twipsPerPixelX();
    const bool over = C.x() < P.x() && P.x() < right && top < P.y() && P.y() < bottom;
    if (!over) {
        hideBar();
        // A hidden bar needs no further checks; ResetTimer or setTimerEnabled starts the timer
        // again.
        Timer1->stop();
    }
}

quint32 Notes::ledColor(int slot) const
{
    // A slot without an LED reports the button-face colour, which callers read as holding no note.
    return ledActive[slot] ? ledActive[slot]->backColor() : ButtonFace;
}

void Notes::setLedColor(int slot, quint32 windowsColor)
{
    if (ledActive[slot])
        ledActive[slot]->setBackColor(windowsColor);
}

bool Notes::isTimerEnabled() const
{
    return Timer1->isActive();
}

void Notes::setTimerEnabled(bool enabled)
{
    // Switching on a running timer leaves its countdown alone; only ResetTimer restarts it.
    if (!enabled)
        Timer1->stop();
    else if (!Timer1->isActive())
        Timer1->start();
}

bool Notes::isBarVisible() const
{
    return isVisible();
}

void Notes::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

void Notes::mousePressEvent(QMouseEvent *event)
{
    // Recorded before Form_MouseDown, which passes it to dragWindow as the starting point.
    m_pressedAt = event->globalPosition().toPoint();
    Form_MouseDown(event->button());
}

void Notes::mouseMoveEvent(QMouseEvent *event)
{
    Form_MouseMove(event->position().x(), event->position().y());
}
