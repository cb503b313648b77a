// The note window and the bar's opening, closing and saving of notes, headless.
#include "ui/BarWindow.h"
#include "ui/NoteWindow.h"
#include "core/AtomicFile.h"
#include "desktop/Units.h"
#include "core/NoteSlots.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

using namespace OnTop;

namespace {
const QString LedTip =
    QStringLiteral("Select the importance of the note.  Red or Yellow will automatically show the note.");
const QString ColorTip = QStringLiteral("Select the background color of this note");
const QString SizeTip = QStringLiteral("Select the size of this note");

QString fileName(int note)
{
    return QStringLiteral("Memovane %1.txt").arg(note);
}

QByteArray header(const NoteRecord &r)
{
    return QByteArray::number(r.color) + "\r\n" + QByteArray::number(r.size) + "\r\n" + QByteArray::number(r.importance) +
           "\r\n" + QByteArray::number(r.left) + "\r\n" + QByteArray::number(r.top) + "\r\n";
}

// Types as the keyboard does, one character at a time; a line feed is the Return key.
void type(QWidget *target, const QString &text)
{
    for (QChar c : text) {
        const bool enter = c == QLatin1Char('\n');
        const int key = enter ? Qt::Key_Return : Qt::Key_unknown;
        const QString t = enter ? QStringLiteral("\r") : QString(c);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, t);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, t);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

void eraseAll(Note1 *w)
{
    QTest::keyClick(w->Text1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w->Text1, Qt::Key_Delete);
}

void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}

QList<Note1 *> openNoteWindows()
{
    QList<Note1 *> open;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *n = qobject_cast<Note1 *>(w); n && n->isVisible())
            open << n;
    return open;
}

QSize pxSize(double w, double h)
{
    return QSize(desktop::px(w), desktop::px(h));
}

QPoint pxPoint(double left, double top)
{
    return QPoint(desktop::px(left), desktop::px(top));
}

void failWrites(const QString &nameContains)
{
    core::setWriteFaultHook([nameContains](const QString &path, QString *reason) {
        if (!path.contains(nameContains))
            return true;
        *reason = QStringLiteral("No space left on device");
        return false;
    });
}
} // namespace

class NoteWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void saveFollowsText();
    void disappearClearsSavePending_data();
    void disappearClearsSavePending();
    void twoClicksSaveNewNoteGreen();
    void typingWhileArmedIsSaved();
    void importance_data();
    void importance();
    void emptyTextSaveRemovesFile();
    void barCloseDiscardsTyping_data();
    void barCloseDiscardsTyping();
    void movedThenClosed_data();
    void movedThenClosed();
    void sizes_data();
    void sizes();
    void outOfRangeSizeAndColor();
    void colorChoice();
    void popupColumnsReopen();
    void rightClickOnTextKeepsColumn();
    void desktopCloseRequestKeepsNote();
    void noteTwenty();
    void layout_data();
    void layout();
    void tabOrder();
    void failedSaveKeepsWindow_data();
    void failedSaveKeepsWindow();
    void unloadSavesOpenNotes();
    void interactiveUnloadWarnsOnce();

private:
    std::unique_ptr<testsupport::DataDir> dir;
    std::unique_ptr<testsupport::MessageRecorder> messages;
    Notes *bar = nullptr;
    void startBar();
    Note1 *openNote(int slot);
    void closeAllNotes();
};

void NoteWindow::init()
{
    dir = std::make_unique<testsupport::DataDir>();
    messages = std::make_unique<testsupport::MessageRecorder>();
}

void NoteWindow::cleanup()
{
    const QList<Note1 *> leftOpen = openNoteWindows();
    testsupport::destroyProgramWindows(bar);
    core::setWriteFaultHook(nullptr);
    messages.reset();
    dir.reset();
    if (!QTest::currentTestFailed())
        QVERIFY2(leftOpen.isEmpty(), "a note window was left open");
}

void NoteWindow::startBar()
{
    bar = new Notes;
    bar->Form_Load();
}

Note1 *NoteWindow::openNote(int slot)
{
    if (NoteOpen[slot])
        qFatal("note %d is open already", slot + 1);
    click(bar->cmdMakeNote[slot]);
    if (!NoteOpen[slot] || !NoteForm[slot + 1] || !NoteForm[slot + 1]->isVisible())
        qFatal("note %d did not open", slot + 1);
    return NoteForm[slot + 1];
}

// For tests that end with notes open on purpose (the program would end with them).
void NoteWindow::closeAllNotes()
{
    for (Note1 *w : openNoteWindows())
        w->close();
}

void NoteWindow::saveFollowsText()
{
    dir->write(fileName(2), header({0, 0, 0, 800, 800}) + "saved");
    startBar();
    Note1 *w = openNote(0);
    QVERIFY(!w->cmdSave->isEnabled());
    type(w->Text1, QStringLiteral("é"));
    QVERIFY(w->cmdSave->isEnabled());
    QCOMPARE(w->Text1->text(), QStringLiteral("é"));
    QTest::keyClick(w->Text1, Qt::Key_Backspace);
    QVERIFY(w->Text1->text().isEmpty());
    QVERIFY(!w->cmdSave->isEnabled());
    click(bar->cmdMakeNote[0]);

    // A note opened with text can be saved at once.
    Note1 *saved = openNote(1);
    QCOMPARE(saved->Text1->text(), QStringLiteral("saved"));
    QVERIFY(saved->cmdSave->isEnabled());
    click(bar->cmdMakeNote[1]);
}

void NoteWindow::disappearClearsSavePending_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("text") << "text";
    QTest::newRow("bare window") << "window";
    QTest::newRow("number label") << "label";
    QTest::newRow("colour button") << "color";
    QTest::newRow("size button") << "size";
    QTest::newRow("a size") << "pick";
}

void NoteWindow::disappearClearsSavePending()
{
    QFETCH(QString, where);
    startBar();
    Note1 *w = openNote(0);
    QPointer<Note1> guard(w);
    type(w->Text1, QStringLiteral("x"));
    click(w->cmdSave);
    QVERIFY(w->SavePending);
    for (auto *b : w->pctLED)
        QVERIFY(b->isVisible());
    QVERIFY(w->cmdEmail->isVisible());

    if (where == QLatin1String("text")) {
        click(w->Text1);
    } else if (where == QLatin1String("window")) {
        // The right-hand strip beside the text box is the window's own surface.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() - 2, w->height() / 2));
    } else if (where == QLatin1String("label")) {
        click(w->lblNoteNumber);
    } else if (where == QLatin1String("color")) {
        click(w->cmdColor);
    } else if (where == QLatin1String("size")) {
        click(w->cmdSize);
    } else {
        click(w->cmdSize);
        click(w->cmdPickSize[1]);
    }
    QVERIFY(!w->SavePending);
    for (auto *b : w->pctLED)
        QVERIFY(!b->isVisible());
    QVERIFY(!w->cmdEmail->isVisible());

    // The next click arms again instead of saving.
    click(w->cmdSave);
    QVERIFY(guard && w->isVisible());
    QVERIFY(w->SavePending);
    QVERIFY(NoteOpen[0]);
    QVERIFY(!dir->exists(fileName(1)));
    click(bar->cmdMakeNote[0]);
}

void NoteWindow::twoClicksSaveNewNoteGreen()
{
    startBar();
    Note1 *w = openNote(2);
    QPointer<Note1> guard(w);
    type(w->Text1, QStringLiteral("Buy milk\nand café"));
    click(w->cmdSave);
    QVERIFY(guard && w->isVisible());
    QVERIFY(!dir->exists(fileName(3)));
    click(w->cmdSave);

    const NoteRecord r = NoteInfo[2];
    QCOMPARE(r.left, 1200);
    QCOMPARE(r.top, 1200);
    QCOMPARE(dir->read(fileName(3)), QByteArray("0\r\n0\r\n0\r\n1200\r\n1200\r\nBuy milk\r\nand caf\xe9"));
    QCOMPARE(bar->ledActive[2]->backColor(), LEDPalette[0]);
    QCOMPARE(NoteText[2], QStringLiteral("Buy milk\r\nand café"));
    QVERIFY(!NoteOpen[2]);
    QVERIFY(!guard || !guard->isVisible());
    QCOMPARE(messages->messages.size(), 0);
    // The other LEDs still say the slots are empty.
    QCOMPARE(bar->ledActive[1]->backColor(), ButtonFace);
    QCOMPARE(bar->ledActive[3]->backColor(), ButtonFace);
}

void NoteWindow::typingWhileArmedIsSaved()
{
    startBar();
    Note1 *w = openNote(0);
    type(w->Text1, QStringLiteral("one"));
    click(w->cmdSave);
    type(w->Text1, QStringLiteral(" two"));
    QVERIFY(w->SavePending);
    QVERIFY(w->pctLED[0]->isVisible());
    click(w->cmdSave);
    QVERIFY(!NoteOpen[0]);
    QCOMPARE(dir->read(fileName(1)), QByteArray("0\r\n0\r\n0\r\n400\r\n400\r\none two"));
}

void NoteWindow::importance_data()
{
    QTest::addColumn<int>("before"); // importance in the file at start
    QTest::addColumn<int>("choice"); // -1: two clicks on save
    QTest::addColumn<int>("after");
    QTest::newRow("red stays red") << 2 << -1 << 2;
    QTest::newRow("red to blue") << 2 << 3 << 3;
    QTest::newRow("blue stays blue") << 3 << -1 << 3;
    QTest::newRow("green to yellow") << 0 << 1 << 1;
    QTest::newRow("yellow to green") << 1 << 0 << 0;
}

void NoteWindow::importance()
{
    QFETCH(int, before);
    QFETCH(int, choice);
    QFETCH(int, after);
    dir->write(fileName(5), header({1, 1, static_cast<qint16>(before), 3000, 1500}) + "important");
    startBar();
    // Yellow and red notes are open already.
    Note1 *w = NoteOpen[4] ? NoteForm[5] : openNote(4);
    QCOMPARE(w->Text1->text(), QStringLiteral("important"));
    QCOMPARE(bar->ledActive[4]->backColor(), LEDPalette[before]);
    click(w->cmdSave);
    if (choice < 0)
        click(w->cmdSave);
    else
        click(w->pctLED[choice]);
    QVERIFY(!NoteOpen[4]);
    QCOMPARE(NoteInfo[4].importance, after);
    QCOMPARE(bar->ledActive[4]->backColor(), LEDPalette[after]);
    QCOMPARE(dir->read(fileName(5)), header({1, 1, static_cast<qint16>(after), 3000, 1500}) + "important");
}

void NoteWindow::emptyTextSaveRemovesFile()
{
    startBar();
    Note1 *w = openNote(6);
    type(w->Text1, QStringLiteral("short-lived"));
    click(w->cmdSave);
    click(w->cmdSave);
    QVERIFY(dir->exists(fileName(7)));

    w = openNote(6);
    click(w->cmdSave);
    eraseAll(w);
    QVERIFY(!w->cmdSave->isEnabled());
    for (auto *b : w->pctLED)
        QVERIFY(b->isVisible());
    click(w->pctLED[2]);
    QVERIFY(!NoteOpen[6]);
    QVERIFY(!dir->exists(fileName(7)));
    QCOMPARE(bar->ledActive[6]->backColor(), LEDPalette[2]);
    QVERIFY(NoteText[6].isEmpty());
    QCOMPARE(NoteInfo[6].importance, 2);
}

void NoteWindow::barCloseDiscardsTyping_data()
{
    QTest::addColumn<bool>("viaLed");
    QTest::newRow("number button") << false;
    QTest::newRow("LED") << true;
}

void NoteWindow::barCloseDiscardsTyping()
{
    QFETCH(bool, viaLed);
    const QByteArray file = header({0, 0, 0, 800, 800}) + "saved\r\ntext";
    dir->write(fileName(2), file);
    startBar();
    auto toggle = [&] {
        if (viaLed)
            click(bar->ledActive[1]);
        else
            click(bar->cmdMakeNote[1]);
    };
    toggle();
    QVERIFY(NoteOpen[1]);
    Note1 *w = NoteForm[2];
    QPointer<Note1> guard(w);
    QCOMPARE(w->Text1->text(), QStringLiteral("saved\r\ntext"));
    type(w->Text1, QStringLiteral(" and typing"));
    toggle();
    QVERIFY(!NoteOpen[1]);
    QVERIFY(!guard || !guard->isVisible());
    QCOMPARE(NoteText[1], QStringLiteral("saved\r\ntext"));
    QCOMPARE(dir->read(fileName(2)), file);

    toggle();
    QVERIFY(NoteOpen[1]);
    QVERIFY(NoteForm[2] != guard);
    QCOMPARE(NoteForm[2]->Text1->text(), QStringLiteral("saved\r\ntext"));
    toggle();
}

void NoteWindow::movedThenClosed_data()
{
    QTest::addColumn<bool>("saved");
    QTest::newRow("never saved") << false;
    QTest::newRow("saved before") << true;
}

void NoteWindow::movedThenClosed()
{
    QFETCH(bool, saved);
    if (saved)
        dir->write(fileName(11), header({0, 0, 0, 4400, 400}) + "eleven");
    startBar();
    Note1 *w = openNote(10);
    QCOMPARE(w->pos(), pxPoint(4400, 400));
    w->move(100, 80);
    w->Form_MouseMove(Qt::NoButton);
    QCOMPARE(NoteInfo[10].left, 1500);
    QCOMPARE(NoteInfo[10].top, 1200);
    click(w->cmdColor);
    click(w->pctColor[4]);
    click(bar->cmdMakeNote[10]);

    w = openNote(10);
    if (saved) {
        QCOMPARE(w->pos(), QPoint(100, 80));
        QCOMPARE(w->Text1->backColor(), NotePalette[4]);
        QCOMPARE(NoteInfo[10], (NoteRecord{4, 0, 0, 1500, 1200}));
    } else {
        QCOMPARE(w->pos(), pxPoint(4400, 400));
        QCOMPARE(w->Text1->backColor(), NotePalette[0]);
        QCOMPARE(NoteInfo[10], (NoteRecord{0, 0, 0, 4400, 400}));
    }
    click(bar->cmdMakeNote[10]);
}

void NoteWindow::sizes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("text");
    QTest::newRow("S") << 0 << pxSize(3130, 2335) << pxSize(3030, 1875);
    QTest::newRow("M") << 1 << pxSize(3130, 4210) << pxSize(3030, 3750);
    QTest::newRow("L") << 2 << pxSize(6160, 4210) << pxSize(6060, 3750);
}

void NoteWindow::sizes()
{
    QFETCH(int, size);
    QFETCH(QSize, window);
    QFETCH(QSize, text);
    QCOMPARE(pxSize(3130, 2335), QSize(209, 156)); // the rounding the table relies on
    dir->write(fileName(4), header({0, static_cast<qint16>(size), 0, 1500, 750}) + "sized");
    startBar();

    // From the record when the note opens.
    Note1 *fromFile = openNote(3);
    QCOMPARE(fromFile->geometry(), QRect(pxPoint(1500, 750), window));
    QCOMPARE(fromFile->Text1->size(), text);
    click(bar->cmdMakeNote[3]);

    // From the size column, back at the record's place even when the window stands elsewhere.
    Note1 *w = openNote(0);
    w->move(300, 300);
    click(w->cmdSize);
    for (auto *b : w->cmdPickSize)
        QVERIFY(b->isVisible());
    click(w->cmdPickSize[size]);
    QCOMPARE(NoteInfo[0].size, size);
    QCOMPARE(w->geometry(), QRect(pxPoint(400, 400), window));
    QCOMPARE(w->Text1->size(), text);
    QCOMPARE(w->Text1->pos(), QPoint(Note1::Border, Note1::Border + desktop::px(360)));
    for (auto *b : w->cmdPickSize)
        QVERIFY(!b->isVisible());
    click(bar->cmdMakeNote[0]);
}

void NoteWindow::outOfRangeSizeAndColor()
{
    dir->write(fileName(4), header({8, 3, 0, 1500, 750}) + "odd");
    startBar();
    // Size 3 keeps what the window's load gave it; colour 8 keeps the designed colour.
    Note1 *w = openNote(3);
    QCOMPARE(w->geometry(), QRect(0, 0, 10, 10));
    QCOMPARE(w->Text1->size(), pxSize(3015, 2175));
    QCOMPARE(w->Text1->backColor(), NotePalette[0]);
    click(bar->cmdMakeNote[3]);

    // On an open note the same records change nothing either.
    w = openNote(0);
    NoteInfo[0].color = 6;
    NoteInfo[0].size = 1;
    bar->ColorTheNote(0);
    bar->SizeTheNote(0);
    const QRect placed = w->geometry();
    const QSize text = w->Text1->size();
    NoteInfo[0].color = 8;
    NoteInfo[0].size = 3;
    NoteInfo[0].left = 6000;
    bar->ColorTheNote(0);
    bar->SizeTheNote(0);
    QCOMPARE(w->Text1->backColor(), NotePalette[6]);
    QCOMPARE(w->geometry(), placed);
    QCOMPARE(w->Text1->size(), text);
    NoteInfo[0].color = -1;
    bar->ColorTheNote(0);
    QCOMPARE(w->Text1->backColor(), NotePalette[6]);
    click(bar->cmdMakeNote[0]);
}

void NoteWindow::colorChoice()
{
    dir->write(fileName(9), header({0, 0, 3, 3600, 3600}) + "colour me");
    startBar();
    Note1 *w = openNote(8);
    const QByteArray before = dir->read(fileName(9));
    click(w->cmdColor);
    for (auto *b : w->pctColor)
        QVERIFY(b->isVisible());
    click(w->pctColor[5]);
    for (auto *b : w->pctColor)
        QVERIFY(!b->isVisible());
    QCOMPARE(NoteInfo[8].color, 5);
    QCOMPARE(w->Text1->backColor(), NotePalette[5]);
    // Painted at once, without waiting for another event.
    const QImage shot = w->Text1->viewport()->grab().toImage();
    QCOMPARE(shot.pixelColor(shot.width() - 3, shot.height() - 3), desktop::toQColor(NotePalette[5]));
    QCOMPARE(dir->read(fileName(9)), before);

    click(w->cmdSave);
    click(w->cmdSave);
    QCOMPARE(dir->read(fileName(9)), header({5, 0, 3, 3600, 3600}) + "colour me");
}

void NoteWindow::popupColumnsReopen()
{
    startBar();
    Note1 *w = openNote(0);
    // A second click on the button leaves the column open; each group closes the others.
    click(w->cmdColor);
    click(w->cmdColor);
    for (auto *b : w->pctColor)
        QVERIFY(b->isVisible());
    click(w->cmdSize);
    for (auto *b : w->pctColor)
        QVERIFY(!b->isVisible());
    click(w->cmdSize);
    for (auto *b : w->cmdPickSize)
        QVERIFY(b->isVisible());
    click(w->cmdDelete);
    for (auto *b : w->cmdPickSize)
        QVERIFY(!b->isVisible());
    QVERIFY(w->cmdDeleteVerify->isVisible());
    click(w->Text1);
    QVERIFY(!w->cmdDeleteVerify->isVisible());
    // The size column lies above the colour and importance columns' neighbours and the text box.
    click(w->cmdSize);
    QCOMPARE(w->childAt(w->cmdPickSize[2]->geometry().center()), w->cmdPickSize[2]);
    click(bar->cmdMakeNote[0]);
}

void NoteWindow::rightClickOnTextKeepsColumn()
{
    startBar();
    Note1 *w = openNote(0);
    type(w->Text1, QStringLiteral("x"));
    click(w->cmdSave);
    QTest::mouseClick(w->Text1->viewport(), Qt::RightButton);
    QVERIFY(w->SavePending);
    QVERIFY(w->pctLED[0]->isVisible());
    QTest::mouseClick(w->Text1->viewport(), Qt::LeftButton);
    QVERIFY(!w->SavePending);
    QVERIFY(!w->pctLED[0]->isVisible());
    click(bar->cmdMakeNote[0]);
}

void NoteWindow::desktopCloseRequestKeepsNote()
{
    // The note has no close button; a close request from the desktop (Alt+F4) must not leave
    // the bar holding a window that is gone.
    startBar();
    Note1 *w = openNote(3);
    QPointer<Note1> guard(w);
    type(w->Text1, QStringLiteral("still here"));
    QCloseEvent request;
    QSpontaneKeyEvent::setSpontaneous(&request);
    QApplication::sendEvent(w->windowHandle(), &request);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard && w->isVisible());
    QVERIFY(NoteOpen[3]);
    QCOMPARE(w->Text1->text(), QStringLiteral("still here"));
    click(bar->cmdMakeNote[3]);
    QVERIFY(!NoteOpen[3]);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
}

void NoteWindow::noteTwenty()
{
    startBar();
    Note1 *w = openNote(19);
    QCOMPARE(w->lblNoteNumber->text(), QStringLiteral("20"));
    QCOMPARE(w->Tag, QStringLiteral("20"));
    QCOMPARE(w->pos(), pxPoint(8000, 4000));
    type(w->Text1, QStringLiteral("twenty"));
    click(w->cmdSave);
    click(w->pctLED[3]);
    QCOMPARE(dir->read(fileName(20)), QByteArray("0\r\n0\r\n3\r\n8000\r\n4000\r\ntwenty"));
    QCOMPARE(bar->ledActive[19]->backColor(), LEDPalette[3]);
}

void NoteWindow::layout_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRect>("twips"); // left, top, width, height in the client area
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<qint64>("color"); // -1: shows no colour of its own

    auto row = [](const char *name, int index, QRect twips, bool visible, QString tip, QString caption = {},
                  qint64 color = -1) {
        const QString tag = index < 0 ? QString::fromLatin1(name) : QStringLiteral("%1(%2)").arg(name).arg(index);
        QTest::newRow(qPrintable(tag)) << QString::fromLatin1(name) << index << twips << visible << tip << caption
                                       << color;
    };
    row("cmdColor", -1, {0, 0, 615, 375}, true, ColorTip);
    row("cmdSize", -1, {600, 0, 615, 375}, true, SizeTip);
    row("lblNoteNumber", -1, {1200, 0, 495, 375}, true, QStringLiteral("Click and hold to move this note"),
        QStringLiteral("1"));
    row("cmdDelete", -1, {1680, 0, 675, 375}, true, QStringLiteral("Delete this note"));
    row("cmdSave", -1, {2340, 0, 675, 375}, true, QStringLiteral("Save this note"));
    row("cmdDeleteVerify", -1, {1680, 360, 660, 255}, false, QString(), QStringLiteral("Delete?"));
    row("cmdEmail", -1, {2340, 1380, 675, 255}, false, QStringLiteral("Email this note"));
    for (int i = 0; i < 8; ++i)
        row("pctColor", i, {0, 360 + i * 225, 615, 225}, false, ColorTip, QString(), NotePalette[i]);
    const char *sizes[] = {"S", "M", "L"};
    for (int i = 0; i < 3; ++i)
        row("cmdPickSize", i, {600, 360 + i * 255, 615, 255}, false, SizeTip, QLatin1String(sizes[i]));
    for (int i = 0; i < 4; ++i)
        row("pctLED", i, {2340, 360 + i * 255, 675, 255}, false, LedTip, QString(), LEDPalette[i]);
}

void NoteWindow::layout()
{
    QFETCH(QString, control);
    QFETCH(int, index);
    QFETCH(QRect, twips);
    QFETCH(bool, visible);
    QFETCH(QString, toolTip);
    QFETCH(QString, caption);
    QFETCH(qint64, color);
    startBar();
    Note1 *w = openNote(0);
    const QHash<QString, QWidget *> single = {
        {"cmdColor", w->cmdColor},   {"cmdSize", w->cmdSize}, {"lblNoteNumber", w->lblNoteNumber},
        {"cmdDelete", w->cmdDelete}, {"cmdSave", w->cmdSave}, {"cmdDeleteVerify", w->cmdDeleteVerify},
        {"cmdEmail", w->cmdEmail}};
    QWidget *c = nullptr;
    if (control == QLatin1String("pctColor"))
        c = w->pctColor[index];
    else if (control == QLatin1String("cmdPickSize"))
        c = w->cmdPickSize[index];
    else if (control == QLatin1String("pctLED"))
        c = w->pctLED[index];
    else
        c = single.value(control);
    QVERIFY(c);
    QCOMPARE(c->parentWidget(), w);
    const QRect client = c->geometry().translated(-Note1::Border, -Note1::Border);
    QCOMPARE(client, desktop::pxRect(twips.x(), twips.y(), twips.width(), twips.height()));
    QCOMPARE(c->isVisible(), visible);
    QCOMPARE(c->toolTip(), toolTip);
    if (auto *b = qobject_cast<QAbstractButton *>(c))
        QCOMPARE(b->text(), caption);
    else if (auto *l = qobject_cast<QLabel *>(c))
        QCOMPARE(l->text(), caption);
    if (color >= 0)
        QCOMPARE(qobject_cast<ColorButton *>(c)->backColor(), static_cast<quint32>(color));
    // Pop-ups lie above the text box.
    if (!visible) {
        c->show();
        QCOMPARE(w->childAt(c->geometry().center()), c);
    }
    click(bar->cmdMakeNote[0]);
}

void NoteWindow::tabOrder()
{
    startBar();
    Note1 *w = openNote(0);
    QCOMPARE(w->focusWidget(), w->Text1);
    const QList<QWidget *> expected = {w->Text1,     w->cmdColor,      w->cmdSize,         w->cmdDelete,
                                       w->cmdSave,   w->pctColor[0],   w->pctLED[0],       w->cmdPickSize[0],
                                       w->cmdDeleteVerify, w->cmdEmail};
    QList<QWidget *> chain;
    QWidget *next = w->Text1;
    do {
        if (expected.contains(next))
            chain << next;
        next = next->nextInFocusChain();
    } while (next != w->Text1 && chain.size() < expected.size());
    QCOMPARE(chain, expected);
    QCOMPARE(w->lblNoteNumber->focusPolicy(), Qt::NoFocus);
    // Tab leaves the text box instead of typing a tab.
    QVERIFY(w->Text1->tabChangesFocus());
    click(bar->cmdMakeNote[0]);
}

void NoteWindow::failedSaveKeepsWindow_data()
{
    QTest::addColumn<bool>("savedBefore");
    QTest::addColumn<int>("choice"); // -1: two clicks on save
    QTest::addColumn<bool>("erase");
    QTest::newRow("new note, two clicks") << false << -1 << false;
    QTest::newRow("saved note, two clicks") << true << -1 << false;
    QTest::newRow("saved note, red") << true << 2 << false;
    QTest::newRow("saved note emptied, blue") << true << 3 << true;
}

void NoteWindow::failedSaveKeepsWindow()
{
    QFETCH(bool, savedBefore);
    QFETCH(int, choice);
    QFETCH(bool, erase);
    const QByteArray file = header({0, 0, 0, 1200, 1200}) + "old";
    if (savedBefore)
        dir->write(fileName(3), file);
    startBar();
    const quint32 led = bar->ledActive[2]->backColor();
    Note1 *w = openNote(2);
    QPointer<Note1> guard(w);
    if (!erase)
        type(w->Text1, QStringLiteral(" new"));
    click(w->cmdSave);
    if (erase)
        eraseAll(w);
    const QString shown = w->Text1->text();
    failWrites(fileName(3));
    if (choice < 0)
        click(w->cmdSave);
    else
        click(w->pctLED[choice]);

    QVERIFY(guard && w->isVisible());
    QVERIFY(NoteOpen[2]);
    QCOMPARE(w->Text1->text(), shown);
    QCOMPARE(bar->ledActive[2]->backColor(), led);
    QCOMPARE(NoteText[2], savedBefore ? QStringLiteral("old") : QString());
    QCOMPARE(dir->exists(fileName(3)), savedBefore);
    if (savedBefore)
        QCOMPARE(dir->read(fileName(3)), file);
    QCOMPARE(messages->messages.size(), 1);
    const QString text = messages->messages.first().text;
    QVERIFY2(text.contains(QStringLiteral("Note 3")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("No space left on device")), qPrintable(text));
    QVERIFY2(text.contains(fileName(3)), qPrintable(text));

    // Once the disk has room again, the same window saves.
    core::setWriteFaultHook(nullptr);
    click(w->cmdSave);
    if (choice < 0)
        click(w->cmdSave);
    else
        click(w->pctLED[choice]);
    QVERIFY(!NoteOpen[2]);
    QCOMPARE(NoteText[2], shown);
    QCOMPARE(dir->exists(fileName(3)), !shown.isEmpty());
}

void NoteWindow::unloadSavesOpenNotes()
{
    dir->write(fileName(5), header({0, 0, 0, 2000, 2000}) + "to be emptied");
    dir->write(fileName(7), header({2, 1, 1, 2800, 2800}) + "yellow");
    startBar();
    QVERIFY(NoteOpen[6]); // yellow opens by itself
    QTest::keyClick(NoteForm[7]->Text1, Qt::Key_End, Qt::ControlModifier);
    type(NoteForm[7]->Text1, QStringLiteral(" and more"));
    Note1 *fresh = openNote(1);
    type(fresh->Text1, QStringLiteral("never saved\nkeep me"));
    eraseAll(openNote(4));
    Note1 *closedNew = openNote(8);
    type(closedNew->Text1, QStringLiteral("closed from the bar"));
    click(bar->cmdMakeNote[8]);

    QVERIFY(bar->Form_Unload(false));
    QCOMPARE(dir->read(fileName(2)), QByteArray("0\r\n0\r\n0\r\n800\r\n800\r\nnever saved\r\nkeep me"));
    QCOMPARE(bar->ledActive[1]->backColor(), LEDPalette[0]);
    QVERIFY(!dir->exists(fileName(5)));
    QCOMPARE(dir->read(fileName(7)), header({2, 1, 1, 2800, 2800}) + "yellow and more");
    QVERIFY(!dir->exists(fileName(9)));
    QVERIFY(dir->exists(QStringLiteral("Memovane Options.txt")));
    QCOMPARE(messages->messages.size(), 0);
    closeAllNotes();
}

void NoteWindow::interactiveUnloadWarnsOnce()
{
    startBar();
    Note1 *w = openNote(1);
    QPointer<Note1> guard(w);
    type(w->Text1, QStringLiteral("rescue me"));
    failWrites(fileName(2));

    QVERIFY(!bar->Form_Unload(true));
    QCOMPARE(messages->messages.size(), 1);
    QVERIFY(messages->messages.first().text.contains(fileName(2)));
    QVERIFY(guard && w->isVisible());
    QVERIFY(NoteOpen[1]);
    QCOMPARE(w->Text1->text(), QStringLiteral("rescue me"));
    QVERIFY(!dir->exists(QStringLiteral("Memovane Options.txt")));
    QCOMPARE(bar->ledActive[1]->backColor(), ButtonFace);

    // Asked again, the bar ends as asked; the options are still written.
    QVERIFY(bar->Form_Unload(true));
    QCOMPARE(messages->messages.size(), 1);
    QVERIFY(!dir->exists(fileName(2)));
    QVERIFY(dir->exists(QStringLiteral("Memovane Options.txt")));
    closeAllNotes();
}

QTEST_MAIN(NoteWindow)
#include "tst_notewindow.moc"
