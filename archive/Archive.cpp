/*
 * Shows the deleted notes one record at a time, copies the one on show into a free note slot, or
 * empties the archive. ArchiveIndex says which record to read: the previous and next handlers move
 * it, and ShowArchivedNote fills the window and ShownRecord from it. A recovery takes the text
 * from the text box and the colours, size and place from ShownRecord. The slot tables of OnTop are
 * shared with the bar, whose LED colours help to tell which slots are free. instance() calls
 * Form_Load after construction; the window deletes itself on closing, so the next call builds a
 * fresh one.
 */
#include "archive/Archive.h"

#include "note/Note1.h"
#include "platform/AppServices.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/Units.h"
#include "store/BarLink.h"
#include "store/OnTop.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QIcon>
#include <QMouseEvent>
#include <QPointer>
#include <cmath>

using namespace OnTop;

namespace {
// A QPointer, because WA_DeleteOnClose destroys the window behind this variable's back: it then
// reads as null, and instance() knows to build another.
QPointer<Archive> s_instance;

// Stays on show until a read delivers a deletion line to replace it.
const QString DesignCaption = QStringLiteral("There is no record of any deleted notes");
const QString RecoverTip = QStringLiteral("Select the note number in which to place the recovered note");
const QString EmptyTip = QStringLiteral("Empty the deleted note archive");

platform::Button *pictureButton(QWidget *parent, const char *icon, const QString &tip)
{
    auto *b = new platform::Button(parent);
    b->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
    b->setIconSize(QSize(22, 22));
    b->setToolTip(tip);
    return b;
}
} // namespace

Archive *Archive::instance()
{
    if (!s_instance) {
        s_instance = new Archive;
        // Loading is kept out of the constructor, so an Archive made directly shows no record
        // until Form_Load is called.
        s_instance->Form_Load();
    }
    return s_instance;
}

Archive *Archive::existingInstance()
{
    // Null while no archive window exists; unlike instance(), this does not create one.
    return s_instance;
}

Archive::Archive(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Notes from the Past"));
    setFont(platform::designFont(QStringLiteral("MS Sans Serif"), 8.25)); // the controls' designed font
    setWindowIcon(QIcon(QStringLiteral(":/icons/archive-window.svg")));
    setFixedSize(platform::px(4110), platform::px(5670));

    cmdPrevious = pictureButton(this, "previous", QStringLiteral("Look for notes deleted further back in time"));
    cmdPrevious->setGeometry(platform::pxRect(0, 120, 855, 375));
    cmdNext = pictureButton(this, "next", QStringLiteral("Look for more recently deleted notes"));
    cmdNext->setGeometry(platform::pxRect(840, 120, 855, 375));
    cmdRecover = pictureButton(this, "recover", QStringLiteral("Recover this deleted note"));
    cmdRecover->setGeometry(platform::pxRect(1800, 120, 855, 375));
    cmdDeleteArchive = pictureButton(this, "empty", EmptyTip);
    cmdDeleteArchive->setGeometry(platform::pxRect(2640, 120, 735, 375));
    cmdExit = pictureButton(this, "exit", QStringLiteral("Exit the note recovery window"));
    cmdExit->setGeometry(platform::pxRect(3360, 120, 735, 375));

    lblTimeDate = new platform::Label(this);
    lblTimeDate->setGeometry(platform::pxRect(120, 600, 3855, 255));
    lblTimeDate->setText(DesignCaption);

    txtOldNote = new platform::TextBox(this);
    txtOldNote->setGeometry(platform::pxRect(0, 840, 4095, 4815));
    txtOldNote->setFont(platform::designFont(QStringLiteral("MS Sans Serif"), 12));
    txtOldNote->setBackColor(0xFFFFFF);

    // The choices lie above the text box.
    cmdRecoverNote[0] = new platform::Button(QStringLiteral("0"), this);
    // Slot 0's button also serves as the pattern for the other choices: cmdRecover_Click takes
    // their place, size and tip from it.
    cmdRecoverNote[0]->setGeometry(platform::pxRect(1800, 480, 855, 255));
    cmdRecoverNote[0]->setToolTip(RecoverTip);
    cmdRecoverNote[0]->hide();
    connect(cmdRecoverNote[0], &QPushButton::clicked, this, [this] { cmdRecoverNote_Click(0); });

    cmdDeleteAll = new platform::Button(QStringLiteral("All"), this);
    cmdDeleteAll->setGeometry(platform::pxRect(2640, 480, 735, 255));
    cmdDeleteAll->setToolTip(EmptyTip);
    cmdDeleteAll->hide();

    connect(cmdPrevious, &QPushButton::clicked, this, &Archive::cmdPrevious_Click);
    connect(cmdNext, &QPushButton::clicked, this, &Archive::cmdNext_Click);
    connect(cmdRecover, &QPushButton::clicked, this, &Archive::cmdRecover_Click);
    connect(cmdDeleteArchive, &QPushButton::clicked, this, &Archive::cmdDeleteArchive_Click);
    connect(cmdExit, &QPushButton::clicked, this, &Archive::cmdExit_Click);
    connect(cmdDeleteAll, &QPushButton::clicked, this, &Archive::cmdDeleteAll_Click);
    connect(lblTimeDate, &platform::Label::clicked, this, &Archive::lblTimeDate_Click);
    connect(txtOldNote, &platform::TextBox::clicked, this, &Archive::txtOldNote_Click);
}

Archive::~Archive() = default;

void Archive::Form_Load()
{
    ArchiveIndex = 1;
    // Record 1 is the newest, so there is nothing more recent to step to.
    cmdNext->setEnabled(false);
    ShowArchivedNote();
}

void Archive::Form_Unload()
{
    // The bar's archive button toggles on this flag. Left set, the next click there would try to
    // close a window that is already gone instead of opening one.
    NoteOpen[ArchiveEntry] = false;
}

void Archive::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}

void Archive::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Form_Click();
}

void Archive::Form_Click()
{
    HideRecoverChoices();
}

void Archive::lblTimeDate_Click()
{
    HideRecoverChoices();
}

void Archive::txtOldNote_Click()
{
    HideRecoverChoices();
}

// Reads record ArchiveIndex and brings caption, text, colour and buttons into line with it.
// Callers change ArchiveIndex first; a failed read takes one step back off it.
void Archive::ShowArchivedNote()
{
    if (!platform::fileExists(archive::archiveFilePath())) {
        cmdPrevious->setEnabled(false);
        cmdNext->setEnabled(false);
        cmdRecover->setEnabled(false);
        cmdDeleteArchive->setEnabled(false);
        return;
    }
    archive::ShownNote shown;
    // Handed in and copied back below, so that fields which the read leaves alone keep the values
    // of the record shown before.
    shown.record = ShownRecord;
    const archive::ReadOutcome outcome = archive::readArchiveFile(ArchiveIndex, &shown);
    if (shown.deletionLine)
        lblTimeDate->setText(QStringLiteral("This note was deleted on ") + *shown.deletionLine);
    ShownRecord = shown.record;
    if (shown.text)
        txtOldNote->setText(*shown.text);
    // Undoes the step that led here. Failing on record 4 leaves ArchiveIndex at 3; failing on
    // record 1 leaves 0, which cmdRecover_Click takes as nothing to recover. The file is checked
    // for above, but it can still disappear before the read, hence noFile.
    if (outcome.readError || outcome.noFile) {
        ColorArchivedNote();
        cmdPrevious->setEnabled(false);
        ArchiveIndex = ArchiveIndex - 1;
        return;
    }
    if (outcome.atEnd)
        cmdPrevious->setEnabled(false);
    ColorArchivedNote();
}

void Archive::ColorArchivedNote()
{
    // The colour is tested as a double before it becomes an index into NotePalette. 3 picks entry
    // 3, while 2.5, -1 or 8 leave the background as it was.
    const double c = ShownRecord.Color;
    if (c >= 0 && c <= 7 && c == std::floor(c))
        txtOldNote->setBackColor(NotePalette[static_cast<int>(c)]);
}

void Archive::HideRecoverChoices()
{
    for (auto *b : cmdRecoverNote)
        if (b)
            b->hide();
    cmdDeleteAll->hide();
}

void Archive::cmdPrevious_Click()
{
    HideRecoverChoices();
    // Enabled before the read, since stepping back from any record leaves a newer one to return
    // to.
    cmdNext->setEnabled(true);
    ArchiveIndex = ArchiveIndex + 1;
    ShowArchivedNote();
}

void Archive::cmdNext_Click()
{
    HideRecoverChoices();
    cmdPrevious->setEnabled(true);
    // After a failed step from record 1 to 2 the index is 1 again: nothing is read then, and the
    // button is merely disabled below.
    if (ArchiveIndex > 1) {
        ArchiveIndex = ArchiveIndex - 1;
        ShowArchivedNote();
    }
    if (ArchiveIndex == 1)
        cmdNext->setEnabled(false);
}

void Archive::cmdExit_Click()
{
    close();
}

// Lists the free slots as a column of numbered buttons under the recover button. The buttons are
// made on first need and reused afterwards.
void Archive::cmdRecover_Click()
{
    HideRecoverChoices();
    // Nothing could be read (an empty or damaged archive): there is no note to put back.
    if (ArchiveIndex < 1)
        return;
    const QRect first = cmdRecoverNote[0]->geometry();
    // Counts the choices placed so far, plus one. With slots 0, 3 and 7 free, slot 3 lies 255
    // twips below slot 0 and slot 7 lies 510 below. With only 3 and 7 free, slot 3 takes the
    // hidden first button's place.
    int k = 1;
    for (int i = 0; i < NoteCount; ++i) {
        // An LED in the button-face colour marks a slot without a note. Without a bar to ask, only
        // the open flag counts.
        const bool free = (!Bar || Bar->ledColor(i) == ButtonFace) && !NoteOpen[i];
        if (!free)
            continue;
        if (i > 0) {
            if (!cmdRecoverNote[i]) {
                cmdRecoverNote[i] = new platform::Button(this);
                cmdRecoverNote[i]->setToolTip(cmdRecoverNote[0]->toolTip());
                cmdRecoverNote[i]->hide();
                connect(cmdRecoverNote[i], &QPushButton::clicked, this, [this, i] { cmdRecoverNote_Click(i); });
            }
            cmdRecoverNote[i]->setGeometry(first.translated(0, platform::px(255.0 * (k - 1))));
            // The second choice already spans 735 to 990 twips, while the text box begins at 840,
            // so the buttons have to be stacked in front of it.
            cmdRecoverNote[i]->raise();
        }
        cmdRecoverNote[i]->setText(QString::number(i + 1));
        ++k;
        cmdRecoverNote[i]->show();
    }
}

// Puts the shown note into the chosen slot by way of a note window, because saving is a method of
// that window. A closed slot gets a temporary window that is not shown; an open one has its text
// replaced on screen.
void Archive::cmdRecoverNote_Click(int Index)
{
    // The caption is the one-based note number, which indexes NoteForm directly; NoteOpen and
    // NoteInfo use the number less one. Caption "4" means NoteForm[4] and NoteInfo[3].
    const int n = cmdRecoverNote[Index]->text().toInt();
    if (n < 1 || n > NoteCount)
        return;
    const int s = n - 1;
    // The choices stay up while the user works elsewhere, so a slot that was free when offered may
    // have been opened since.
    const bool wasOpen = NoteOpen[s];
    if (!wasOpen) {
        PutOnTop = false;
        NoteForm[n] = new Note1;
        platform::processEvents();
    }
    Note1 *w = NoteForm[n];
    const QString shownBefore = w->Text1->text();
    w->Tag = QString::number(n);
    w->lblNoteNumber->setText(QString::number(n));
    w->Text1->setText(txtOldNote->text());

    // Kept so that a failed save can put the slot's record back; the new values are entered before
    // SaveThisNote is called.
    const NoteRecord before = NoteInfo[s];
    // Values an edited archive holds beyond 16 bits are held at the nearest bound.
    NoteRecord &r = NoteInfo[s];
    r.Color = platform::clampToInt16(ShownRecord.Color);
    r.Size = ShownRecord.Size;
    r.LEDColor = platform::clampToInt16(ShownRecord.LEDColor);
    r.Left = platform::clampToInt16(ShownRecord.Left);
    r.Top = ShownRecord.Top;

    const platform::FileResult saved = w->SaveThisNote(r.LEDColor);
    if (!wasOpen)
        w->deleteLater(); // never shown; the next opening of the note makes its own window
    if (!saved) {
        NoteInfo[s] = before;
        if (wasOpen)
            w->Text1->setText(shownBefore); // what the user had typed there stays
        platform::showFailure(this, QStringLiteral("The note could not be recovered into note %1.\n\n%2").arg(n).arg(saved.error));
        return;
    }
    cmdExit_Click();
}

void Archive::cmdDeleteArchive_Click()
{
    HideRecoverChoices();
    // Emptying takes a second click, on this button. It must be shown after HideRecoverChoices,
    // which hides it too.
    cmdDeleteAll->show();
}

void Archive::cmdDeleteAll_Click()
{
    const platform::FileResult result = archive::emptyArchive();
    // On failure the window stays open with the note still on show.
    if (!result) {
        platform::showFailure(this, QStringLiteral("The archive could not be emptied.\n\n%1").arg(result.error));
        return;
    }
    cmdExit_Click();
}
