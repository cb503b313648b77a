// The note window and the bar's opening, closing and saving of notes, headless.
#include "core/files/AtomicFile.h"
#include "core/notes/NoteSlots.h"
#include "desktop/Units.h"
#include "core/archive/ArchiveFile.h"
#include "support/BarFixture.h"
#include "support/Keyboard.h"
#include "ui/BarWindow.h"
#include "ui/NoteWindow.h"
#include "ui/Palette.h"
#include "ui/widgets/ColorButton.h"
#include "ui/widgets/DialogFrame.h"
#include "ui/widgets/LedIndicator.h"
#include "ui/widgets/NoteTextEdit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <sys/stat.h>

using testsupport::child;
using testsupport::noteFile;
using testsupport::noteHeader;
using testsupport::textOf;
using testsupport::type;

namespace {
const QString LedTip =
    QStringLiteral("Select the importance of the note.  Red or Yellow will automatically show the note.");
const QString ColorTip = QStringLiteral("Select the background color of this note");
const QString SizeTip = QStringLiteral("Select the size of this note");

// The controls of a note window, by their names.
QPushButton *button(ui::NoteWindow *w, const QString &name)
{
    return child<QPushButton>(w, name);
}

QPushButton *saveButton(ui::NoteWindow *w)
{
    return button(w, QStringLiteral("saveButton"));
}

QPushButton *importanceChoice(ui::NoteWindow *w, int i)
{
    return button(w, QStringLiteral("importanceChoice%1").arg(i));
}

QPushButton *colorPick(ui::NoteWindow *w, int i)
{
    return button(w, QStringLiteral("colorChoice%1").arg(i));
}

QPushButton *sizeChoice(ui::NoteWindow *w, int i)
{
    return button(w, QStringLiteral("sizeChoice%1").arg(i));
}

QList<QPushButton *> column(ui::NoteWindow *w, const char *base, int count)
{
    QList<QPushButton *> buttons;
    for (int i = 0; i < count; ++i)
        buttons << button(w, QStringLiteral("%1%2").arg(QLatin1String(base)).arg(i));
    return buttons;
}

QList<QPushButton *> importanceChoices(ui::NoteWindow *w)
{
    return column(w, "importanceChoice", 4);
}

QList<QPushButton *> colorChoices(ui::NoteWindow *w)
{
    return column(w, "colorChoice", 8);
}

QList<QPushButton *> sizeChoices(ui::NoteWindow *w)
{
    return column(w, "sizeChoice", 3);
}

QColor baseColor(ui::NoteWindow *w)
{
    return textOf(w)->palette().color(QPalette::Base);
}

// What an LED shows while its slot holds no saved note.
QColor unlit()
{
    return QApplication::palette().color(QPalette::Button);
}

void eraseAll(ui::NoteWindow *w)
{
    QTest::keyClick(textOf(w), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(textOf(w), Qt::Key_Delete);
}

void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}

// The pointer passes over the window's own surface with no button down.
void hover(ui::NoteWindow *w)
{
    const QPoint at(w->width() - 2, w->height() / 2);
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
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

class TestNoteWindow : public QObject {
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
    void outOfRangeSizeAndColor_data();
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
    void unloadWritesOnlyWhatDiffers_data();
    void unloadWritesOnlyWhatDiffers();
    void unreadableNoteFile();
    void interactiveUnloadWarnsOnce();
    void longTextFillsInOnScreen_data();
    void longTextFillsInOnScreen();

private:
    std::unique_ptr<testsupport::BarFixture> f;
    ui::BarWindow *bar = nullptr;
    const testsupport::DataDir &dir() const { return f->dir; }
    const QList<desktop::ShownMessage> &messages() const { return f->messages.messages; }
    void startBar() { bar = f->startBar(); }
    ui::NoteWindow *openNote(int slot) { return f->openNote(slot); }
    QPushButton *barButton(int slot) const { return f->noteButton(slot); }
    void closeAllNotes();
};

void TestNoteWindow::init()
{
    f = std::make_unique<testsupport::BarFixture>();
    bar = nullptr;
}

void TestNoteWindow::cleanup()
{
    const QList<ui::NoteWindow *> leftOpen = testsupport::BarFixture::openNoteWindows();
    bar = nullptr;
    f.reset();
    if (!QTest::currentTestFailed())
        QVERIFY2(leftOpen.isEmpty(), "a note window was left open");
}

// For tests that end with notes open on purpose (the program would end with them).
void TestNoteWindow::closeAllNotes()
{
    for (ui::NoteWindow *w : testsupport::BarFixture::openNoteWindows())
        w->close();
}

void TestNoteWindow::saveFollowsText()
{
    dir().write(noteFile(2), noteHeader({0, 0, 0, 800, 800}) + "saved");
    startBar();
    ui::NoteWindow *w = openNote(0);
    QVERIFY(!saveButton(w)->isEnabled());
    type(textOf(w), QStringLiteral("é"));
    QVERIFY(saveButton(w)->isEnabled());
    QCOMPARE(textOf(w)->text(), QStringLiteral("é"));
    QTest::keyClick(textOf(w), Qt::Key_Backspace);
    QVERIFY(textOf(w)->text().isEmpty());
    QVERIFY(!saveButton(w)->isEnabled());
    click(barButton(0));

    // A note opened with text can be saved at once.
    ui::NoteWindow *saved = openNote(1);
    QCOMPARE(textOf(saved)->text(), QStringLiteral("saved"));
    QVERIFY(saveButton(saved)->isEnabled());
    click(barButton(1));
}

void TestNoteWindow::disappearClearsSavePending_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("text") << "text";
    QTest::newRow("bare window") << "window";
    QTest::newRow("number label") << "label";
    QTest::newRow("colour button") << "color";
    QTest::newRow("size button") << "size";
    QTest::newRow("a size") << "pick";
}

void TestNoteWindow::disappearClearsSavePending()
{
    QFETCH(QString, where);
    startBar();
    ui::NoteWindow *w = openNote(0);
    QPointer<ui::NoteWindow> guard(w);
    type(textOf(w), QStringLiteral("x"));
    click(saveButton(w));
    for (auto *b : importanceChoices(w))
        QVERIFY(b->isVisible());
    QVERIFY(button(w, "emailButton")->isVisible());

    if (where == QLatin1String("text")) {
        click(textOf(w));
    } else if (where == QLatin1String("window")) {
        // The right-hand strip beside the text box is the window's own surface.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() - 2, w->height() / 2));
    } else if (where == QLatin1String("label")) {
        click(child<QLabel>(w, "numberLabel"));
    } else if (where == QLatin1String("color")) {
        click(button(w, "colorButton"));
    } else if (where == QLatin1String("size")) {
        click(button(w, "sizeButton"));
    } else if (where == QLatin1String("pick")) {
        click(button(w, "sizeButton"));
        click(sizeChoice(w, 1));
    } else {
        QFAIL(qPrintable(QStringLiteral("no such row: %1").arg(where)));
    }
    for (auto *b : importanceChoices(w))
        QVERIFY(!b->isVisible());
    QVERIFY(!button(w, "emailButton")->isVisible());

    // The next click arms again instead of saving.
    click(saveButton(w));
    QVERIFY(guard && w->isVisible());
    for (auto *b : importanceChoices(w))
        QVERIFY(b->isVisible());
    QVERIFY(bar->isNoteOpen(0));
    QVERIFY(!dir().exists(noteFile(1)));
    click(barButton(0));
}

void TestNoteWindow::twoClicksSaveNewNoteGreen()
{
    startBar();
    ui::NoteWindow *w = openNote(2);
    QPointer<ui::NoteWindow> guard(w);
    type(textOf(w), QStringLiteral("Buy milk\nand café"));
    click(saveButton(w));
    QVERIFY(guard && w->isVisible());
    QVERIFY(!dir().exists(noteFile(3)));
    click(saveButton(w));

    const core::NoteRecord r = f->noteSlots.record(2);
    QCOMPARE(r.left, 1200);
    QCOMPARE(r.top, 1200);
    QCOMPARE(dir().read(noteFile(3)), QByteArray("0\r\n0\r\n0\r\n1200\r\n1200\r\nBuy milk\r\nand caf\xe9"));
    QCOMPARE(f->ledColor(2), ui::palette::importanceColor(0));
    QCOMPARE(f->noteSlots.savedText(2), QStringLiteral("Buy milk\r\nand café"));
    QVERIFY(!bar->isNoteOpen(2));
    QVERIFY(!guard || !guard->isVisible());
    QCOMPARE(messages().size(), 0);
    // The other LEDs still say the slots are empty.
    QCOMPARE(f->ledColor(1), unlit());
    QCOMPARE(f->ledColor(3), unlit());
    QVERIFY(!f->noteSlots.hasNote(1));
}

void TestNoteWindow::typingWhileArmedIsSaved()
{
    startBar();
    ui::NoteWindow *w = openNote(0);
    type(textOf(w), QStringLiteral("one"));
    click(saveButton(w));
    type(textOf(w), QStringLiteral(" two"));
    QVERIFY(importanceChoice(w, 0)->isVisible());
    // Still armed: this click saves.
    click(saveButton(w));
    QVERIFY(!bar->isNoteOpen(0));
    QCOMPARE(dir().read(noteFile(1)), QByteArray("0\r\n0\r\n0\r\n400\r\n400\r\none two"));
}

void TestNoteWindow::importance_data()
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

void TestNoteWindow::importance()
{
    QFETCH(int, before);
    QFETCH(int, choice);
    QFETCH(int, after);
    dir().write(noteFile(5), noteHeader({1, 1, static_cast<qint16>(before), 3000, 1500}) + "important");
    startBar();
    // Yellow and red notes are open already.
    ui::NoteWindow *w = bar->isNoteOpen(4) ? bar->noteWindow(4) : openNote(4);
    QCOMPARE(textOf(w)->text(), QStringLiteral("important"));
    QCOMPARE(f->ledColor(4), ui::palette::importanceColor(before));
    click(saveButton(w));
    if (choice < 0)
        click(saveButton(w));
    else
        click(importanceChoice(w, choice));
    QVERIFY(!bar->isNoteOpen(4));
    QCOMPARE(f->noteSlots.record(4).importance, after);
    QCOMPARE(f->ledColor(4), ui::palette::importanceColor(after));
    QCOMPARE(dir().read(noteFile(5)), noteHeader({1, 1, static_cast<qint16>(after), 3000, 1500}) + "important");
}

void TestNoteWindow::emptyTextSaveRemovesFile()
{
    startBar();
    ui::NoteWindow *w = openNote(6);
    type(textOf(w), QStringLiteral("short-lived"));
    click(saveButton(w));
    click(saveButton(w));
    QVERIFY(dir().exists(noteFile(7)));

    w = openNote(6);
    click(saveButton(w));
    eraseAll(w);
    QVERIFY(!saveButton(w)->isEnabled());
    for (auto *b : importanceChoices(w))
        QVERIFY(b->isVisible());
    click(importanceChoice(w, 2));
    QVERIFY(!bar->isNoteOpen(6));
    QVERIFY(!dir().exists(noteFile(7)));
    // No file, no saved note: the LED goes out and the slot is free again.
    QCOMPARE(f->ledColor(6), unlit());
    QVERIFY(!f->noteSlots.hasNote(6));
    QVERIFY(f->noteSlots.savedText(6).isEmpty());
    QCOMPARE(f->noteSlots.record(6).importance, 2);
    // Opened and closed from the bar as any free slot, it forgets its record.
    w = openNote(6);
    click(barButton(6));
    QCOMPARE(f->noteSlots.record(6), core::NoteRecord::defaultFor(6));
}

void TestNoteWindow::barCloseDiscardsTyping_data()
{
    QTest::addColumn<bool>("viaLed");
    QTest::newRow("number button") << false;
    QTest::newRow("LED") << true;
}

void TestNoteWindow::barCloseDiscardsTyping()
{
    QFETCH(bool, viaLed);
    const QByteArray file = noteHeader({0, 0, 0, 800, 800}) + "saved\r\ntext";
    dir().write(noteFile(2), file);
    startBar();
    auto toggle = [&] {
        if (viaLed)
            click(child<ui::LedIndicator>(bar, "led2"));
        else
            click(barButton(1));
    };
    toggle();
    QVERIFY(bar->isNoteOpen(1));
    ui::NoteWindow *w = bar->noteWindow(1);
    QPointer<ui::NoteWindow> guard(w);
    QCOMPARE(textOf(w)->text(), QStringLiteral("saved\r\ntext"));
    type(textOf(w), QStringLiteral(" and typing"));
    toggle();
    QVERIFY(!bar->isNoteOpen(1));
    QVERIFY(!guard || !guard->isVisible());
    QCOMPARE(f->noteSlots.savedText(1), QStringLiteral("saved\r\ntext"));
    QCOMPARE(dir().read(noteFile(2)), file);

    toggle();
    QVERIFY(bar->isNoteOpen(1));
    QVERIFY(bar->noteWindow(1) != guard);
    QCOMPARE(textOf(bar->noteWindow(1))->text(), QStringLiteral("saved\r\ntext"));
    toggle();
}

void TestNoteWindow::movedThenClosed_data()
{
    QTest::addColumn<bool>("saved");
    QTest::newRow("never saved") << false;
    QTest::newRow("saved before") << true;
}

void TestNoteWindow::movedThenClosed()
{
    QFETCH(bool, saved);
    if (saved)
        dir().write(noteFile(11), noteHeader({0, 0, 0, 4400, 400}) + "eleven");
    startBar();
    ui::NoteWindow *w = openNote(10);
    QCOMPARE(w->pos(), pxPoint(4400, 400));
    w->move(100, 80);
    hover(w);
    QCOMPARE(f->noteSlots.record(10).left, 1500);
    QCOMPARE(f->noteSlots.record(10).top, 1200);
    click(button(w, "colorButton"));
    click(colorPick(w, 4));
    click(barButton(10));

    w = openNote(10);
    if (saved) {
        QCOMPARE(w->pos(), QPoint(100, 80));
        QCOMPARE(baseColor(w), ui::palette::noteColor(4));
        QCOMPARE(f->noteSlots.record(10), (core::NoteRecord{4, 0, 0, 1500, 1200}));
    } else {
        QCOMPARE(w->pos(), pxPoint(4400, 400));
        QCOMPARE(baseColor(w), ui::palette::noteColor(0));
        QCOMPARE(f->noteSlots.record(10), (core::NoteRecord{0, 0, 0, 4400, 400}));
    }
    click(barButton(10));
}

void TestNoteWindow::sizes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("text");
    QTest::newRow("S") << 0 << pxSize(3130, 2335) << pxSize(3030, 1875);
    QTest::newRow("M") << 1 << pxSize(3130, 4210) << pxSize(3030, 3750);
    QTest::newRow("L") << 2 << pxSize(6160, 4210) << pxSize(6060, 3750);
}

void TestNoteWindow::sizes()
{
    QFETCH(int, size);
    QFETCH(QSize, window);
    QFETCH(QSize, text);
    QCOMPARE(pxSize(3130, 2335), QSize(209, 156)); // the rounding the table relies on
    dir().write(noteFile(4), noteHeader({0, static_cast<qint16>(size), 0, 1500, 750}) + "sized");
    startBar();

    // From the record when the note opens.
    ui::NoteWindow *fromFile = openNote(3);
    QCOMPARE(fromFile->geometry(), QRect(pxPoint(1500, 750), window));
    QCOMPARE(textOf(fromFile)->size(), text);
    click(barButton(3));

    // From the size column, back at the record's place even when the window stands elsewhere.
    ui::NoteWindow *w = openNote(0);
    w->move(300, 300);
    click(button(w, "sizeButton"));
    for (auto *b : sizeChoices(w))
        QVERIFY(b->isVisible());
    click(sizeChoice(w, size));
    QCOMPARE(f->noteSlots.record(0).size, size);
    QCOMPARE(w->geometry(), QRect(pxPoint(400, 400), window));
    QCOMPARE(textOf(w)->size(), text);
    QCOMPARE(textOf(w)->pos(), QPoint(ui::DialogBorder, ui::DialogBorder + desktop::px(360)));
    for (auto *b : sizeChoices(w))
        QVERIFY(!b->isVisible());
    click(barButton(0));
}

void TestNoteWindow::outOfRangeSizeAndColor_data()
{
    QTest::addColumn<int>("color");
    QTest::addColumn<int>("size");
    QTest::newRow("just past the palettes") << 8 << 3;
    QTest::newRow("negative") << -1 << -1;
}

void TestNoteWindow::outOfRangeSizeAndColor()
{
    QFETCH(int, color);
    QFETCH(int, size);
    const QByteArray file = noteHeader({static_cast<qint16>(color), static_cast<qint16>(size), 0, 1500, 750}) + "odd";
    dir().write(noteFile(4), file);
    startBar();
    // Shown at size S at its place; the colour keeps the designed colour.
    ui::NoteWindow *w = openNote(3);
    QCOMPARE(w->geometry(), QRect(pxPoint(1500, 750), pxSize(3130, 2335)));
    QCOMPARE(textOf(w)->size(), pxSize(3030, 1875));
    QCOMPARE(baseColor(w), ui::palette::noteColor(0));
    // The record keeps its value until a size is picked.
    QCOMPARE(f->noteSlots.record(3).size, size);
    QVERIFY(w->save());
    QCOMPARE(dir().read(noteFile(4)), file);
    click(button(w, "sizeButton"));
    click(sizeChoice(w, 1));
    QCOMPARE(f->noteSlots.record(3).size, 1);
    QCOMPARE(w->size(), pxSize(3130, 4210));
    click(barButton(3));
}

void TestNoteWindow::colorChoice()
{
    dir().write(noteFile(9), noteHeader({0, 0, 3, 3600, 3600}) + "colour me");
    startBar();
    ui::NoteWindow *w = openNote(8);
    const QByteArray before = dir().read(noteFile(9));
    click(button(w, "colorButton"));
    for (auto *b : colorChoices(w))
        QVERIFY(b->isVisible());
    click(colorPick(w, 5));
    for (auto *b : colorChoices(w))
        QVERIFY(!b->isVisible());
    QCOMPARE(f->noteSlots.record(8).color, 5);
    QCOMPARE(baseColor(w), ui::palette::noteColor(5));
    // Painted at once, without waiting for another event.
    const QImage shot = textOf(w)->viewport()->grab().toImage();
    QCOMPARE(shot.pixelColor(shot.width() - 3, shot.height() - 3), ui::palette::noteColor(5));
    QCOMPARE(dir().read(noteFile(9)), before);

    click(saveButton(w));
    click(saveButton(w));
    QCOMPARE(dir().read(noteFile(9)), noteHeader({5, 0, 3, 3600, 3600}) + "colour me");
}

void TestNoteWindow::popupColumnsReopen()
{
    startBar();
    ui::NoteWindow *w = openNote(0);
    // A second click on the button leaves the column open; each group closes the others.
    click(button(w, "colorButton"));
    click(button(w, "colorButton"));
    for (auto *b : colorChoices(w))
        QVERIFY(b->isVisible());
    click(button(w, "sizeButton"));
    for (auto *b : colorChoices(w))
        QVERIFY(!b->isVisible());
    click(button(w, "sizeButton"));
    for (auto *b : sizeChoices(w))
        QVERIFY(b->isVisible());
    click(button(w, "deleteButton"));
    for (auto *b : sizeChoices(w))
        QVERIFY(!b->isVisible());
    QVERIFY(button(w, "confirmDeleteButton")->isVisible());
    click(textOf(w));
    QVERIFY(!button(w, "confirmDeleteButton")->isVisible());
    // The size column lies above the colour and importance columns' neighbours and the text box.
    click(button(w, "sizeButton"));
    QCOMPARE(w->childAt(sizeChoice(w, 2)->geometry().center()), sizeChoice(w, 2));
    click(barButton(0));
}

void TestNoteWindow::rightClickOnTextKeepsColumn()
{
    startBar();
    ui::NoteWindow *w = openNote(0);
    type(textOf(w), QStringLiteral("x"));
    click(saveButton(w));
    QTest::mouseClick(textOf(w)->viewport(), Qt::RightButton);
    QVERIFY(importanceChoice(w, 0)->isVisible());
    QTest::mouseClick(textOf(w)->viewport(), Qt::LeftButton);
    QVERIFY(!importanceChoice(w, 0)->isVisible());
    // The left click let the save go: the next click only arms it again.
    click(saveButton(w));
    QVERIFY(bar->isNoteOpen(0));
    QVERIFY(!dir().exists(noteFile(1)));
    QVERIFY(importanceChoice(w, 0)->isVisible());
    // A right click keeps it armed: the next click saves.
    QTest::mouseClick(textOf(w)->viewport(), Qt::RightButton);
    QVERIFY(importanceChoice(w, 0)->isVisible());
    click(saveButton(w));
    QVERIFY(!bar->isNoteOpen(0));
    QCOMPARE(dir().read(noteFile(1)), QByteArray("0\r\n0\r\n0\r\n400\r\n400\r\nx"));
}

void TestNoteWindow::desktopCloseRequestKeepsNote()
{
    // The note has no close button; a close request from the desktop (Alt+F4) must not leave
    // the bar holding a window that is gone.
    startBar();
    ui::NoteWindow *w = openNote(3);
    QPointer<ui::NoteWindow> guard(w);
    type(textOf(w), QStringLiteral("still here"));
    QCloseEvent request;
    QSpontaneKeyEvent::setSpontaneous(&request);
    QApplication::sendEvent(w->windowHandle(), &request);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard && w->isVisible());
    QVERIFY(bar->isNoteOpen(3));
    QCOMPARE(textOf(w)->text(), QStringLiteral("still here"));
    click(barButton(3));
    QVERIFY(!bar->isNoteOpen(3));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
}

void TestNoteWindow::noteTwenty()
{
    startBar();
    ui::NoteWindow *w = openNote(19);
    QCOMPARE(child<QLabel>(w, "numberLabel")->text(), QStringLiteral("20"));
    QCOMPARE(w->slot(), 19);
    QCOMPARE(w->pos(), pxPoint(8000, 4000));
    type(textOf(w), QStringLiteral("twenty"));
    click(saveButton(w));
    click(importanceChoice(w, 3));
    QCOMPARE(dir().read(noteFile(20)), QByteArray("0\r\n0\r\n3\r\n8000\r\n4000\r\ntwenty"));
    QCOMPARE(f->ledColor(19), ui::palette::importanceColor(3));
}

void TestNoteWindow::layout_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("twips"); // left, top, width, height in the client area
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("color"); // invalid: shows no colour of its own

    auto row = [](const QString &name, QRect twips, bool visible, QString tip, QString caption = {},
                  QColor color = {}) {
        QTest::newRow(qPrintable(name)) << name << twips << visible << tip << caption << color;
    };
    row("colorButton", {0, 0, 615, 375}, true, ColorTip);
    row("sizeButton", {600, 0, 615, 375}, true, SizeTip);
    row("numberLabel", {1200, 0, 495, 375}, true, QStringLiteral("Click and hold to move this note"),
        QStringLiteral("1"));
    row("deleteButton", {1680, 0, 675, 375}, true, QStringLiteral("Delete this note"));
    row("saveButton", {2340, 0, 675, 375}, true, QStringLiteral("Save this note"));
    row("confirmDeleteButton", {1680, 360, 660, 255}, false, QString(), QStringLiteral("Delete?"));
    row("emailButton", {2340, 1380, 675, 255}, false, QStringLiteral("Email this note"));
    for (int i = 0; i < 8; ++i)
        row(QStringLiteral("colorChoice%1").arg(i), {0, 360 + i * 225, 615, 225}, false, ColorTip, QString(),
            ui::palette::noteColor(i));
    const char *sizes[] = {"S", "M", "L"};
    for (int i = 0; i < 3; ++i)
        row(QStringLiteral("sizeChoice%1").arg(i), {600, 360 + i * 255, 615, 255}, false, SizeTip,
            QLatin1String(sizes[i]));
    for (int i = 0; i < 4; ++i)
        row(QStringLiteral("importanceChoice%1").arg(i), {2340, 360 + i * 255, 675, 255}, false, LedTip, QString(),
            ui::palette::importanceColor(i));
}

void TestNoteWindow::layout()
{
    QFETCH(QString, control);
    QFETCH(QRect, twips);
    QFETCH(bool, visible);
    QFETCH(QString, toolTip);
    QFETCH(QString, caption);
    QFETCH(QColor, color);
    startBar();
    ui::NoteWindow *w = openNote(0);
    if (!visible) {
        // The pop-ups are made the first time one opens: absent or hidden until then.
        if (auto *early = w->findChild<QWidget *>(control))
            QVERIFY(!early->isVisible());
        click(button(w, "colorButton"));
        click(child<QLabel>(w, "numberLabel"));
    }
    QWidget *c = child<QWidget>(w, control);
    QCOMPARE(c->parentWidget(), w);
    const QRect client = c->geometry().translated(-ui::DialogBorder, -ui::DialogBorder);
    QCOMPARE(client, desktop::pxRect(twips.x(), twips.y(), twips.width(), twips.height()));
    QCOMPARE(c->isVisible(), visible);
    QCOMPARE(c->toolTip(), toolTip);
    if (auto *b = qobject_cast<QAbstractButton *>(c))
        QCOMPARE(b->text(), caption);
    else if (auto *l = qobject_cast<QLabel *>(c))
        QCOMPARE(l->text(), caption);
    if (color.isValid()) {
        auto *swatch = qobject_cast<ui::ColorButton *>(c);
        QVERIFY(swatch);
        QCOMPARE(swatch->color(), color);
    }
    // Pop-ups lie above the text box.
    if (!visible) {
        c->show();
        QCOMPARE(w->childAt(c->geometry().center()), c);
    }
    click(barButton(0));
}

void TestNoteWindow::tabOrder()
{
    startBar();
    ui::NoteWindow *w = openNote(0);
    QCOMPARE(w->focusWidget(), textOf(w));
    // The pop-ups take their places in the chain when they are made, at the first that opens.
    click(button(w, "colorButton"));
    click(child<QLabel>(w, "numberLabel"));
    const QList<QWidget *> expected = {textOf(w),
                                       button(w, "colorButton"),
                                       button(w, "sizeButton"),
                                       button(w, "deleteButton"),
                                       saveButton(w),
                                       colorPick(w, 0),
                                       importanceChoice(w, 0),
                                       sizeChoice(w, 0),
                                       button(w, "confirmDeleteButton"),
                                       button(w, "emailButton")};
    QList<QWidget *> chain;
    QWidget *next = textOf(w);
    do {
        if (expected.contains(next))
            chain << next;
        next = next->nextInFocusChain();
    } while (next != textOf(w) && chain.size() < expected.size());
    QCOMPARE(chain, expected);
    QCOMPARE(child<QLabel>(w, "numberLabel")->focusPolicy(), Qt::NoFocus);
    // Tab leaves the text box instead of typing a tab.
    QVERIFY(textOf(w)->tabChangesFocus());
    click(barButton(0));
}

void TestNoteWindow::failedSaveKeepsWindow_data()
{
    QTest::addColumn<bool>("savedBefore");
    QTest::addColumn<int>("choice"); // -1: two clicks on save
    QTest::addColumn<bool>("erase");
    QTest::newRow("new note, two clicks") << false << -1 << false;
    QTest::newRow("saved note, two clicks") << true << -1 << false;
    QTest::newRow("saved note, red") << true << 2 << false;
    QTest::newRow("saved note emptied, blue") << true << 3 << true;
}

void TestNoteWindow::failedSaveKeepsWindow()
{
    QFETCH(bool, savedBefore);
    QFETCH(int, choice);
    QFETCH(bool, erase);
    const QByteArray file = noteHeader({0, 0, 0, 1200, 1200}) + "old";
    if (savedBefore)
        dir().write(noteFile(3), file);
    startBar();
    const QColor led = f->ledColor(2);
    ui::NoteWindow *w = openNote(2);
    QPointer<ui::NoteWindow> guard(w);
    if (!erase)
        type(textOf(w), QStringLiteral(" new"));
    click(saveButton(w));
    if (erase)
        eraseAll(w);
    const QString shown = textOf(w)->text();
    failWrites(noteFile(3));
    if (choice < 0)
        click(saveButton(w));
    else
        click(importanceChoice(w, choice));

    QVERIFY(guard && w->isVisible());
    QVERIFY(bar->isNoteOpen(2));
    QCOMPARE(textOf(w)->text(), shown);
    QCOMPARE(f->ledColor(2), led);
    QCOMPARE(f->noteSlots.savedText(2), savedBefore ? QStringLiteral("old") : QString());
    QCOMPARE(dir().exists(noteFile(3)), savedBefore);
    if (savedBefore)
        QCOMPARE(dir().read(noteFile(3)), file);
    QCOMPARE(messages().size(), 1);
    const QString text = messages().first().text;
    QVERIFY2(text.contains(QStringLiteral("Note 3")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("No space left on device")), qPrintable(text));
    QVERIFY2(text.contains(noteFile(3)), qPrintable(text));

    // Once the disk has room again, the same window saves.
    core::setWriteFaultHook(nullptr);
    click(saveButton(w));
    if (choice < 0)
        click(saveButton(w));
    else
        click(importanceChoice(w, choice));
    QVERIFY(!bar->isNoteOpen(2));
    QCOMPARE(f->noteSlots.savedText(2), shown);
    QCOMPARE(dir().exists(noteFile(3)), !shown.isEmpty());
}

// A folder by a note's name cannot be read, even by root.
void TestNoteWindow::unreadableNoteFile()
{
    QVERIFY(QDir(dir().path()).mkdir(noteFile(5)));
    QVERIFY(QDir(dir().path()).mkdir(noteFile(9)));
    startBar();
    // One message at start names both.
    QCOMPARE(messages().size(), 1);
    QVERIFY2(messages()[0].text.contains(noteFile(5)) && messages()[0].text.contains(noteFile(9)),
             qPrintable(messages()[0].text));
    QCOMPARE(f->ledColor(4), unlit());

    // Its number opens an empty note that cannot be saved or deleted.
    ui::NoteWindow *w = openNote(4);
    QVERIFY(textOf(w)->text().isEmpty());
    type(textOf(w), QStringLiteral("typed"));
    click(saveButton(w));
    click(saveButton(w));
    QCOMPARE(messages().size(), 2);
    QVERIFY2(messages()[1].text.contains(noteFile(5)), qPrintable(messages()[1].text));
    QVERIFY(bar->isNoteOpen(4));
    click(button(w, "deleteButton"));
    click(button(w, "confirmDeleteButton"));
    QCOMPARE(messages().size(), 3);
    QVERIFY2(messages()[2].text.contains(noteFile(5)), qPrintable(messages()[2].text));
    QVERIFY(bar->isNoteOpen(4));
    QVERIFY(!dir().exists(QStringLiteral("Memovane Archive.txt")));
    QVERIFY(QFileInfo(dir().file(noteFile(5))).isDir());
    click(barButton(4));

    // The end of the program has nothing to say of an empty window over it, and leaves it alone.
    openNote(8);
    QVERIFY(bar->shutdown(ui::BarWindow::Ending::Interactive));
    QCOMPARE(messages().size(), 3);
    QVERIFY(QFileInfo(dir().file(noteFile(9))).isDir());
    closeAllNotes();
}

void TestNoteWindow::unloadSavesOpenNotes()
{
    dir().write(noteFile(5), noteHeader({0, 0, 0, 2000, 2000}) + "to be emptied");
    dir().write(noteFile(7), noteHeader({2, 1, 1, 2800, 2800}) + "yellow");
    // Open by itself and left as it is: its file is not written again, so a lone CR a hand-made
    // file ends in stays, and a sync tool sees no change.
    const QByteArray untouched = noteHeader({3, 0, 2, 3200, 3200}) + "red, unchanged\r\nends in a lone CR\r";
    dir().write(noteFile(12), untouched);
    struct stat before = {};
    QVERIFY(::stat(QFile::encodeName(dir().file(noteFile(12))).constData(), &before) == 0);
    startBar();
    QVERIFY(bar->isNoteOpen(11));
    QVERIFY(bar->isNoteOpen(6)); // yellow opens by itself
    ui::NoteTextEdit *yellow = textOf(bar->noteWindow(6));
    QTest::keyClick(yellow, Qt::Key_End, Qt::ControlModifier);
    type(yellow, QStringLiteral(" and more"));
    ui::NoteWindow *fresh = openNote(1);
    type(textOf(fresh), QStringLiteral("never saved\nkeep me"));
    eraseAll(openNote(4));
    ui::NoteWindow *closedNew = openNote(8);
    type(textOf(closedNew), QStringLiteral("closed from the bar"));
    click(barButton(8));

    QVERIFY(bar->shutdown(ui::BarWindow::Ending::Silent));
    QCOMPARE(dir().read(noteFile(2)), QByteArray("0\r\n0\r\n0\r\n800\r\n800\r\nnever saved\r\nkeep me"));
    QCOMPARE(f->ledColor(1), ui::palette::importanceColor(0));
    QVERIFY(!dir().exists(noteFile(5)));
    QCOMPARE(dir().read(noteFile(7)), noteHeader({2, 1, 1, 2800, 2800}) + "yellow and more");
    QVERIFY(!dir().exists(noteFile(9)));
    QCOMPARE(dir().read(noteFile(12)), untouched);
    struct stat after = {};
    QVERIFY(::stat(QFile::encodeName(dir().file(noteFile(12))).constData(), &after) == 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QVERIFY(dir().exists(QStringLiteral("Memovane Options.txt")));
    QCOMPARE(messages().size(), 0);
    closeAllNotes();
}

void TestNoteWindow::unloadWritesOnlyWhatDiffers_data()
{
    QTest::addColumn<bool>("longNote");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("written");
    QTest::newRow("colour chosen, then its own again") << false << "colour back" << false;
    QTest::newRow("size chosen, then its own again") << false << "size back" << false;
    QTest::newRow("colour chosen") << false << "colour" << true;
    QTest::newRow("size chosen") << false << "size" << true;
    QTest::newRow("long, ended while its text goes in") << true << "nothing" << false;
    QTest::newRow("long, its colour chosen while its text goes in") << true << "colour" << true;
    QTest::newRow("long, typed into while its text goes in") << true << "typing" << true;
}

// At the bar's end an open note is written only where its text or record (colour, size, place,
// importance) differs from its file; one that equals it keeps its file, inode and bytes, also a
// long one whose text is still going in, and also a lone CR at its end.
void TestNoteWindow::unloadWritesOnlyWhatDiffers()
{
    QFETCH(bool, longNote);
    QFETCH(QString, change);
    QFETCH(bool, written);
    QByteArray body = "yellow, open by itself\r\n";
    while (longNote && body.size() < 2 * 1024 * 1024)
        body += "and a long text in its file\r\n";
    body += "ends in a lone CR\r";
    const QByteArray file = noteHeader({2, 0, 1, 2800, 2800}) + body;
    dir().write(noteFile(7), file);
    struct stat before = {};
    QVERIFY(::stat(QFile::encodeName(dir().file(noteFile(7))).constData(), &before) == 0);
    startBar();
    ui::NoteWindow *w = bar->noteWindow(6);
    QVERIFY(w);
    QTRY_VERIFY(textOf(w)->isVisible());
    QCOMPARE(textOf(w)->isFilling(), longNote);
    core::NoteRecord expected{2, 0, 1, 2800, 2800};
    if (change.startsWith(QLatin1String("colour"))) {
        click(button(w, QStringLiteral("colorButton")));
        click(colorPick(w, 5));
        expected.color = 5;
        if (change.endsWith(QLatin1String("back"))) {
            click(button(w, QStringLiteral("colorButton")));
            click(colorPick(w, 2));
            expected.color = 2;
        }
    } else if (change.startsWith(QLatin1String("size"))) {
        click(button(w, QStringLiteral("sizeButton")));
        click(sizeChoice(w, 2));
        expected.size = 2;
        if (change.endsWith(QLatin1String("back"))) {
            click(button(w, QStringLiteral("sizeButton")));
            click(sizeChoice(w, 0));
            expected.size = 0;
        }
    } else if (change == QLatin1String("typing")) {
        type(textOf(w), QStringLiteral("typed "));
    }
    if (longNote)
        QVERIFY(textOf(w)->isFilling());

    QVERIFY(bar->shutdown(ui::BarWindow::Ending::Silent));
    struct stat after = {};
    QVERIFY(::stat(QFile::encodeName(dir().file(noteFile(7))).constData(), &after) == 0);
    const QByteArray now = dir().read(noteFile(7));
    if (!written) {
        QVERIFY(now == file);
        QCOMPARE(after.st_ino, before.st_ino);
    } else {
        // Written, the whole text goes with it; the lone CR is then a line end like any other.
        QByteArray text = body;
        text.chop(1);
        text += "\r\n";
        if (change == QLatin1String("typing"))
            text.prepend("typed ");
        QCOMPARE(now.size(), (noteHeader(expected) + text).size());
        QVERIFY(now == noteHeader(expected) + text);
    }
    closeAllNotes();
}

void TestNoteWindow::interactiveUnloadWarnsOnce()
{
    startBar();
    ui::NoteWindow *w = openNote(1);
    QPointer<ui::NoteWindow> guard(w);
    type(textOf(w), QStringLiteral("rescue me"));
    failWrites(noteFile(2));

    QVERIFY(!bar->shutdown(ui::BarWindow::Ending::Interactive));
    QCOMPARE(messages().size(), 1);
    QVERIFY(messages().first().text.contains(noteFile(2)));
    QVERIFY(guard && w->isVisible());
    QVERIFY(bar->isNoteOpen(1));
    QCOMPARE(textOf(w)->text(), QStringLiteral("rescue me"));
    QVERIFY(!dir().exists(QStringLiteral("Memovane Options.txt")));
    QCOMPARE(f->ledColor(1), unlit());
    QVERIFY(!f->noteSlots.hasNote(1));

    // Asked again, the bar ends as asked; the options are still written.
    QVERIFY(bar->shutdown(ui::BarWindow::Ending::Interactive));
    QCOMPARE(messages().size(), 1);
    QVERIFY(!dir().exists(noteFile(2)));
    QVERIFY(dir().exists(QStringLiteral("Memovane Options.txt")));
    closeAllNotes();
}

void TestNoteWindow::longTextFillsInOnScreen_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("shown first") << "nothing";
    QTest::newRow("saved at once") << "save";
    QTest::newRow("deleted at once") << "delete";
    QTest::newRow("moved at once") << "record";
}

// A long note's window comes up before its text is in the box; whatever is done to it first acts
// on the note's text, never on an empty box.
void TestNoteWindow::longTextFillsInOnScreen()
{
    QFETCH(QString, before);
    const QByteArray text = QByteArray(300 * 1024, 'x') + "\r\nend";
    const QByteArray file = noteHeader({0, 0, 1, 900, 900}) + text;
    dir().write(noteFile(2), file);
    startBar();
    ui::NoteWindow *w = bar->noteWindow(1);
    QVERIFY(w);
    if (before == QLatin1String("save")) {
        QVERIFY(w->save());
        QCOMPARE(dir().read(noteFile(2)), file);
    } else if (before == QLatin1String("delete")) {
        QVERIFY(f->noteSlots.deleteNote(1, w->text()));
        core::ShownNote shown;
        core::readArchiveFile(f->noteSlots.folder(), 1, &shown);
        QCOMPARE(shown.text->size(), text.size() + 2);
    } else if (before == QLatin1String("record")) {
        core::NoteRecord moved = f->noteSlots.record(1);
        moved.left = 1200;
        f->noteSlots.setRecord(1, moved);
        QCOMPARE(w->text(), QString::fromLatin1(text));
    }
    QTRY_VERIFY(textOf(w)->isVisible());
    QCOMPARE(textOf(w)->text(), QString::fromLatin1(text));
    QCOMPARE(w->holdsUnsavedChange(), before == QLatin1String("record"));
    closeAllNotes();
}

QTEST_MAIN(TestNoteWindow)
#include "tst_notewindow.moc"
