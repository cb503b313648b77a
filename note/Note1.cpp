/*
 * Runs one note window: a text box below a row of buttons, with groups of pop-up buttons that stay
 * hidden until a top button shows them. The constructor lays out the controls, connects them and
 * ends with Form_Load, which adds the remaining pop-ups. What outlives the window is kept in
 * arrays indexed by slot(); the colour and size handlers write the choice there first and then ask
 * Bar, if there is one, to act on it. Saving and deleting close the window only once their file
 * work has succeeded.
 */
#include "note/Note1.h"

#include "archive/ArchiveFile.h"
#include "note/MailLink.h"
#include "note/NoteGeometry.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/Pictures.h"
#include "platform/Screens.h"
#include "platform/Shell.h"
#include "platform/Units.h"
#include "platform/Windows.h"
#include "store/BarLink.h"
#include "store/NoteFile.h"
#include "store/OnTop.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>

using namespace OnTop;

namespace {
const QString ColorTip = QStringLiteral("Select the background color of this note");
const QString SizeTip = QStringLiteral("Select the size of this note");
const QString LedTip =
    QStringLiteral("Select the importance of the note.  Red or Yellow will automatically show the note.");

void picture(platform::Button *button, const char *name, QSize iconSize)
{
    button->setIcon(platform::picture(name));
    button->setIconSize(iconSize);
}
} // namespace

Note1::Note1(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    // close() also deletes the note, so a pointer to it must not be used once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    setFont(platform::designFont(QStringLiteral("MS Sans Serif"), 8.25)); // the controls' designed font
    setWindowIcon(platform::windowPicture("note"));
    // Moves must arrive with no button held too, since Form_MouseMove stores the position on
    // those.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // Sizes here are in twips, 15 to a pixel: 3015 becomes 201 pixels, and the frame adds Border
    // on either side.
    resize(platform::px(3015) + 2 * Border, platform::px(2535) + 2 * Border);

    cmdColor = new platform::Button(this);
    place(cmdColor, 0, 0, 615, 375);
    picture(cmdColor, "color", QSize(22, 22));
    cmdColor->setToolTip(ColorTip);

    cmdSize = new platform::Button(this);
    place(cmdSize, 600, 0, 615, 375);
    picture(cmdSize, "size", QSize(22, 22));
    cmdSize->setToolTip(SizeTip);

    lblNoteNumber = new platform::Label(this);
    place(lblNoteNumber, 1200, 0, 495, 375);
    lblNoteNumber->setText(QStringLiteral("00"));
    lblNoteNumber->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblNoteNumber->setFont(platform::designFont(QStringLiteral("MS Sans Serif"), 13.5));
    {
        QPalette pal = lblNoteNumber->palette();
        pal.setColor(QPalette::WindowText, platform::toQColor(platform::SystemButtonShadow));
        lblNoteNumber->setPalette(pal);
    }
    lblNoteNumber->setToolTip(QStringLiteral("Click and hold to move this note"));

    cmdDelete = new platform::Button(this);
    place(cmdDelete, 1680, 0, 675, 375);
    picture(cmdDelete, "delete", QSize(22, 22));
    cmdDelete->setToolTip(QStringLiteral("Delete this note"));

    cmdSave = new platform::Button(this);
    place(cmdSave, SaveLeft, 0, SaveWidth, SaveHeight);
    picture(cmdSave, "save", QSize(22, 22));
    cmdSave->setToolTip(QStringLiteral("Save this note"));

    Text1 = new platform::TextBox(this);
    place(Text1, 0, 360, 3015, 2175);
    Text1->setFont(platform::designFont(QStringLiteral("MS Sans Serif"), 9.75));
    Text1->setBackColor(NotePalette[0]);

    // Pop-ups come after the text box so that they lie above it.
    pctColor[0] = new platform::ColorButton(this);
    place(pctColor[0], 0, 360, 615, 225);
    pctColor[0]->setBackColor(NotePalette[0]);
    pctColor[0]->setToolTip(ColorTip);

    cmdPickSize[0] = new platform::Button(QStringLiteral("S"), this);
    place(cmdPickSize[0], 600, 360, 615, 255);
    cmdPickSize[0]->setToolTip(SizeTip);
    cmdPickSize[0]->setFont(platform::designFont(QStringLiteral("MS Sans Serif"), 8.25));

    cmdDeleteVerify = new platform::Button(QStringLiteral("Delete?"), this);
    place(cmdDeleteVerify, 1680, 360, 660, 255);
    cmdDeleteVerify->setFont(platform::designFont(QStringLiteral("Small Fonts"), 6.75));

    pctLED[0] = new platform::ColorButton(this);
    place(pctLED[0], 2340, 360, 675, 255);
    pctLED[0]->setToolTip(LedTip);

    cmdEmail = new platform::Button(this);
    place(cmdEmail, 2340, 1380, 675, 255);
    picture(cmdEmail, "email", QSize(28, 14));
    cmdEmail->setToolTip(QStringLiteral("Email this note"));

    // Children that are not hidden explicitly would appear together with the window when it is
    // first shown.
    for (QWidget *w : std::initializer_list<QWidget *>{pctColor[0], cmdPickSize[0], cmdDeleteVerify, pctLED[0], cmdEmail})
        w->hide();

    connect(Text1, &QPlainTextEdit::textChanged, this, &Note1::Text1_Change);
    connect(Text1, &platform::TextBox::clicked, this, &Note1::Text1_Click);
    connect(lblNoteNumber, &platform::Label::clicked, this, &Note1::lblNoteNumber_Click);
    connect(lblNoteNumber, &platform::Label::mouseMoved, this, &Note1::lblNoteNumber_MouseMove);
    connect(cmdColor, &QPushButton::clicked, this, &Note1::cmdColor_Click);
    connect(cmdSize, &QPushButton::clicked, this, &Note1::cmdSize_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &Note1::cmdDelete_Click);
    connect(cmdSave, &QPushButton::clicked, this, &Note1::cmdSave_Click);
    connect(cmdDeleteVerify, &QPushButton::clicked, this, &Note1::cmdDeleteVerify_Click);
    connect(cmdEmail, &QPushButton::clicked, this, &Note1::cmdEmail_Click);

    // Must come last: it copies tooltips and fonts from the element 0 controls made above and
    // reads the text box.
    Form_Load();
}

// Takes twips measured from the inner corner of the frame; the shift by Border keeps controls off
// the strip that paintEvent draws.
void Note1::place(QWidget *control, double left, double top, double width, double height)
{
    control->setGeometry(platform::pxRect(left, top, width, height).translated(Border, Border));
}

void Note1::Form_Load()
{
    SavePending = false;

    if (PutOnTop) {
        // Topmost and shown without activation; the window is mapped by showOnTop once the
        // opener has placed it, so the desktop never sees it at the interim 10 x 10 at 0, 0.
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        setGeometry(0, 0, 10, 10);
    }

    // Elements 1 and up stand under element 0, each one element's height lower.
    for (int i = 1; i < 8; ++i) {
        pctColor[i] = new platform::ColorButton(this);
        pctColor[i]->setToolTip(pctColor[0]->toolTip());
        // Element 3, for example, has its top at 3 * 225 + 360 = 1035 twips, right where element 2
        // ends (810 + 225).
        place(pctColor[i], 0, i * 225.0 + 360, 615, 225);
        pctColor[i]->hide();
        pctColor[i]->raise();
    }
    for (int i = 0; i < 8; ++i) {
        pctColor[i]->setBackColor(NotePalette[i]);
        // The index is captured by value, so each button reports its own number, which is also its
        // place in NotePalette. Element 0 is connected here as well, which is why this loop starts
        // at 0.
        connect(pctColor[i], &QPushButton::clicked, this, [this, i] { pctColor_Click(i); });
    }

    for (int i = 1; i < 4; ++i) {
        pctLED[i] = new platform::ColorButton(this);
        pctLED[i]->setToolTip(pctLED[0]->toolTip());
        place(pctLED[i], 2340, i * 255.0 + 360, 675, 255);
        pctLED[i]->hide();
        pctLED[i]->raise();
    }
    for (int i = 0; i < 4; ++i) {
        pctLED[i]->setBackColor(LEDPalette[i]);
        connect(pctLED[i], &QPushButton::clicked, this, [this, i] { pctLED_Click(i); });
    }

    const char *captions[3] = {"S", "M", "L"};
    // Element 0 already has its caption S from the constructor. No raise is needed here, because
    // cmdSize_Click raises the three buttons whenever it shows them.
    for (int i = 1; i < 3; ++i) {
        cmdPickSize[i] = new platform::Button(QLatin1String(captions[i]), this);
        cmdPickSize[i]->setToolTip(cmdPickSize[0]->toolTip());
        cmdPickSize[i]->setFont(cmdPickSize[0]->font());
        place(cmdPickSize[i], 600, i * 255.0 + 360, 615, 255);
        cmdPickSize[i]->hide();
    }
    for (int i = 0; i < 3; ++i)
        connect(cmdPickSize[i], &QPushButton::clicked, this, [this, i] { cmdPickSize_Click(i); });

    // The text box first, so it has the keyboard focus when the window opens.
    QWidget *order[] = {Text1, cmdColor, cmdSize, cmdDelete, cmdSave, pctColor[0], pctLED[0],
                        cmdPickSize[0], cmdDeleteVerify, cmdEmail};
    // Links neighbours pairwise, nine links for ten controls; the i + 1 in the condition keeps
    // order[i + 1] inside the array.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    lblNoteNumber->setFocusPolicy(Qt::NoFocus);
    Text1->setFocus();

    // An empty new box has sent no textChanged, so the button's first state has to be set by hand.
    cmdSave->setEnabled(!Text1->text().isEmpty());
}

// To be called after the window has its real place and size, since Form_Load leaves a topmost note
// at an interim geometry.
void Note1::showOnTop()
{
    platform::showTopmostWithoutFocus(this);
}

// Width and height are in twips; only the size changes, so the box keeps the corner the
// constructor gave it.
void Note1::placeText(double width, double height)
{
    Text1->resize(platform::px(width), platform::px(height));
}

// Takes twips. Only the corner comes from placeOnScreens; the size stays as asked, even where the
// corner has to move.
void Note1::placeWindow(double left, double top, double width, double height)
{
    // The record keeps the wished place; only a move by the user changes it.
    const QRect wanted = platform::pxRect(left, top, width, height);
    setGeometry(QRect(platform::placeOnScreens(wanted), wanted.size()));
}

// Hides the pop-ups of every group, so that a handler can then show just its own. Passing false
// also calls off a save that was begun, so the next press of Save starts again at the first step;
// cmdSave_Click passes true to keep that step.
void Note1::Disappear(const bool &SaveInProcess)
{
    if (!SaveInProcess)
        SavePending = false;
    for (auto *b : cmdPickSize)
        b->hide();
    for (auto *b : pctColor)
        b->hide();
    for (auto *b : pctLED)
        b->hide();
    cmdEmail->hide();
    cmdDeleteVerify->hide();
}

platform::FileResult Note1::SaveThisNote(const qint16 &LEDColor)
{
    return store::saveNote(slot(), LEDColor, Text1->text());
}

// Shared end of both ways to save. On failure it returns before NoteOpen or the window is touched,
// and SavePending stays set, so another press of Save tries again at once. On success NoteOpen is
// cleared before close(), so the slot already reads as closed while the window goes.
void Note1::saveAndClose(qint16 LEDColor)
{
    const platform::FileResult result = SaveThisNote(LEDColor);
    if (!result) {
        platform::showFailure(this, QStringLiteral("Note %1 could not be saved.\n\n%2\n\n"
                                                   "The note stays open, so nothing you typed is lost.")
                                        .arg(Tag, result.error));
        return;
    }
    NoteOpen[slot()] = false;
    close();
}

void Note1::Text1_Change()
{
    cmdSave->setEnabled(!Text1->text().isEmpty());
}

void Note1::Text1_Click()
{
    Disappear(false);
}

void Note1::Form_Click()
{
    Disappear(false);
}

void Note1::lblNoteNumber_Click()
{
    Disappear(false);
}

void Note1::cmdColor_Click()
{
    Disappear(false);
    for (auto *b : pctColor)
        b->show();
}

// The colour is stored before the bar is called, because the bar is handed only the slot and not
// the colour. Without a bar the record still changes, but nothing here repaints the text box.
void Note1::pctColor_Click(int Index)
{
    const qint16 s = static_cast<qint16>(slot());
    NoteInfo[s].Color = static_cast<qint16>(Index);
    if (Bar)
        Bar->ColorTheNote(s);
    for (auto *b : pctColor)
        b->hide();
}

void Note1::cmdSize_Click()
{
    Disappear(false);
    for (auto *b : cmdPickSize) {
        b->show();
        b->raise();
    }
}

// Index 0, 1 or 2 stands for S, M or L. As with the colour, the record is written first, since the
// bar gets only the slot number.
void Note1::cmdPickSize_Click(int Index)
{
    const qint16 s = static_cast<qint16>(slot());
    NoteInfo[s].Size = static_cast<qint16>(Index);
    Disappear(false);
    if (Bar)
        Bar->SizeTheNote(s);
}

// Saving takes two steps. The first press sets SavePending and shows the importance colours and
// the email button; the second saves with the LEDColor already in the record and closes. Choosing
// a colour after the first press saves at once through pctLED_Click. A click in the text or on
// another top button in between resets SavePending, so the following press counts as the first
// again.
void Note1::cmdSave_Click()
{
    Disappear(true);
    if (SavePending) {
        saveAndClose(NoteInfo[slot()].LEDColor);
        return;
    }
    SavePending = true;
    if (!Text1->text().isEmpty())
        for (auto *b : pctLED)
            b->show();
    cmdEmail->show();
}

void Note1::pctLED_Click(int Index)
{
    NoteInfo[slot()].LEDColor = static_cast<qint16>(Index);
    saveAndClose(static_cast<qint16>(Index));
}

// Deletes nothing yet: it only shows the button that confirms, and the next handler that calls
// Disappear takes it away again.
void Note1::cmdDelete_Click()
{
    Disappear(false);
    cmdDeleteVerify->show();
}

// Works in the order archive, file, memory. A failure in either of the first two shows the reason
// and returns with NoteInfo, NoteText and NoteOpen unchanged. An empty note skips the archive, as
// there is no text to keep.
void Note1::cmdDeleteVerify_Click()
{
    const int s = slot();
    const QString text = Text1->text();
    auto refuse = [this](const QString &why) {
        platform::showFailure(this, QStringLiteral("Note %1 could not be deleted.\n\n%2\n\nThe note stays as it was.").arg(Tag, why));
    };
    if (!text.isEmpty()) {
        const platform::FileResult archived = archive::putInFront(NoteInfo[s], text, QDateTime::currentDateTime());
        if (!archived) {
            refuse(archived.error);
            return;
        }
    }
    // The file goes before anything of the slot changes, so a file that cannot be removed leaves
    // the note whole (its text is in the archive as well by then).
    const platform::FileResult removed = platform::removeFileIfExists(store::noteFilePath(s + 1));
    if (!removed) {
        refuse(removed.error);
        return;
    }
    if (Bar)
        Bar->setLedColor(s, ButtonFace);
    NoteText[s].clear();
    SetDefaultNote(static_cast<qint16>(s));
    NoteOpen[s] = false;
    close();
}

// Tries a mail link first; if it cannot be opened, the text goes to the clipboard, replacing what
// was there, and a message tells the user to paste it.
void Note1::cmdEmail_Click()
{
    Disappear(false);
    const QString text = Text1->text();
    if (platform::openUrl(note::mailLink(text)))
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
    platform::showMessage(this, QStringLiteral("Note Copied to Clipboard"),
                          QStringLiteral("Memovane has copied the text of this note onto the Windows Clipboard.  Now, go "
                                         "to your email program and paste it into a new message."));
}

// Turns the window's pixel position into twips: x = 100 is stored as 1500, while x = 2500 would be
// 37500 and is held at 32767.
void Note1::storePosition()
{
    // The record's 16 bits hold -32768..32767 twips (about 2184 pixels either side of the screen
    // origin); a window beyond that keeps the nearest place the record can hold.
    NoteRecord &r = NoteInfo[slot()];
    const QPoint p = pos();
    r.Left = platform::clampToInt16(p.x() * platform::TwipsPerPixel);
    r.Top = platform::clampToInt16(p.y() * platform::TwipsPerPixel);
}

// With the left button alone held, the window is dragged and its position stored through the
// callback; on other moves it is stored at once.
void Note1::Form_MouseMove(Qt::MouseButtons Button)
{
    if (Button == Qt::LeftButton)
        platform::dragWindow(this, m_click.pressedAt(), [this] { storePosition(); });
    else
        storePosition();
}

// Drags the note by its number. The bar's timer is stopped before the drag, and afterDrop starts
// it again only if the bar is visible and AutoHide is on, then stores the position. A move without
// the left button runs afterDrop directly, so the timer is also restarted that way.
void Note1::lblNoteNumber_MouseMove(Qt::MouseButtons Button)
{
    const auto afterDrop = [this] {
        if (Bar && Bar->isBarVisible() && AutoHide)
            Bar->setTimerEnabled(true);
        storePosition();
    };
    if (Button != Qt::LeftButton) {
        afterDrop();
        return;
    }
    if (Bar && Bar->isTimerEnabled())
        Bar->setTimerEnabled(false);
    platform::dragWindow(this, lblNoteNumber->pressedAt(), afterDrop);
}

// A close() from this class is not spontaneous, so its event stays accepted and the note is
// deleted.
void Note1::closeEvent(QCloseEvent *event)
{
    // A note closes only by saving, deleting, its bar button or the program's end. A request from
    // the desktop (Alt+F4) would leave the bar holding NoteOpen for a window that is gone.
    if (event->spontaneous())
        event->ignore();
}

void Note1::paintEvent(QPaintEvent *)
{
    platform::paintDialogFrame(this, Border);
}

void Note1::mousePressEvent(QMouseEvent *event)
{
    m_click.press(event);
}

// m_click decides whether press and release make up a click; only then are the pop-ups hidden. The
// press it recorded is also the starting point for the drag in Form_MouseMove.
void Note1::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(this, event))
        Form_Click();
}

void Note1::mouseMoveEvent(QMouseEvent *event)
{
    Form_MouseMove(event->buttons());
}
