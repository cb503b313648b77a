// A note's due time from its window: the number's menu (by the pointer, the context-menu key and
// Shift+F10), the dialog, and what the bar and the note show when the time comes.
#include "core/due/DueTimes.h"
#include "support/BarFixture.h"
#include "ui/BarWindow.h"
#include "ui/NoteWindow.h"
#include "ui/widgets/NoteTextEdit.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using testsupport::child;

namespace {
QDateTime utc(const char *text)
{
    QDateTime t = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
    t.setTimeSpec(Qt::UTC);
    return t;
}

const QString DueName = QStringLiteral("Memovane Due.txt");

QMenu *shownMenu(const ui::NoteWindow *note)
{
    for (QMenu *menu : note->findChildren<QMenu *>(QStringLiteral("numberMenu")))
        if (menu->isVisible())
            return menu;
    return nullptr;
}

QDialog *shownDialog(const ui::NoteWindow *note)
{
    for (QDialog *dialog : note->findChildren<QDialog *>(QStringLiteral("dueDialog")))
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}
} // namespace

class TestDue : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void menuSetsAndClears_data();
    void menuSetsAndClears();
    void cameDueBringsTheNoteAndMarksIt_data();
    void cameDueBringsTheNoteAndMarksIt();

private:
    void startBar();

    std::unique_ptr<testsupport::BarFixture> f;
    std::unique_ptr<QTemporaryDir> state;
    QDateTime now;
    std::unique_ptr<core::DueTimes> due;
};

void TestDue::init()
{
    f = std::make_unique<testsupport::BarFixture>();
    f->dir.write(testsupport::noteFile(3), "0\r\n0\r\n0\r\n2000\r\n2000\r\nthree");
    state = std::make_unique<QTemporaryDir>();
    now = utc("2027-01-04T08:00:00");
    due = std::make_unique<core::DueTimes>(f->noteSlots.folder(), core::DataFolder(state->path()),
                                           [this] { return now; });
}

void TestDue::cleanup()
{
    f->bar.reset();
    f.reset();
    due.reset();
}

void TestDue::startBar()
{
    f->bar = std::make_unique<ui::BarWindow>(f->noteSlots, AutoHideRequest{});
    f->bar->setDueTimes(due.get());
    f->bar->start();
    due->start();
}

void TestDue::menuSetsAndClears_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("a right click on the number") << QStringLiteral("pointer");
    QTest::newRow("the context-menu key") << QStringLiteral("menu key");
    QTest::newRow("Shift+F10") << QStringLiteral("shift+f10");
}

void TestDue::menuSetsAndClears()
{
    QFETCH(QString, way);
    startBar();
    ui::NoteWindow *note = f->openNote(2);
    note->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(note));
    const auto openMenu = [&] {
        note->activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(note)); }();
        if (way == QLatin1String("pointer")) {
            auto *number = child<QLabel>(note, QStringLiteral("numberLabel"));
            emit number->customContextMenuRequested(number->rect().center());
        } else if (way == QLatin1String("menu key")) {
            QTest::keyClick(testsupport::textOf(note), Qt::Key_Menu);
        } else {
            QTest::keyClick(testsupport::textOf(note), Qt::Key_F10, Qt::ShiftModifier);
        }
        QMenu *menu = nullptr;
        [&] { QTRY_VERIFY((menu = shownMenu(note))); }();
        return menu;
    };
    QMenu *menu = openMenu();
    QVERIFY(menu);
    QCOMPARE(menu->activeAction(), child<QAction>(menu, QStringLiteral("setDueAction")));
    QVERIFY(!child<QAction>(menu, QStringLiteral("clearDueAction"))->isEnabled());
    // Enter on the chosen entry: the dialog, with the keyboard in its field.
    QTest::keyClick(menu, Qt::Key_Return);
    QDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = shownDialog(note)));
    auto *edit = child<QDateTimeEdit>(dialog, QStringLiteral("dueTimeEdit"));
    QVERIFY(!edit->accessibleName().isEmpty());
    QCOMPARE(edit->dateTime().toUTC(), utc("2027-01-04T09:00:00")); // an hour on, offered
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    edit->setDateTime(utc("2027-01-05T10:30:00").toLocalTime());
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(!shownDialog(note));
    QCOMPARE(due->dueTime(2), std::optional(utc("2027-01-05T10:30:00")));
    QVERIFY(f->dir.read(DueName).startsWith("3 2027-01-05T10:30:00Z 2027-01-04T08:00:00.000Z "));

    menu = openMenu();
    QVERIFY(menu);
    QAction *clear = child<QAction>(menu, QStringLiteral("clearDueAction"));
    QVERIFY(clear->isEnabled());
    now = now.addSecs(5);
    QTest::keyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction(), clear);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(!shownMenu(note));
    QCOMPARE(due->dueTime(2), std::nullopt);
    QVERIFY(f->dir.read(DueName).startsWith("3 none 2027-01-04T08:00:05.000Z "));

    // Ctrl+T opens the dialog at once; Escape leaves the time as it is.
    note->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(note));
    QTest::keyClick(testsupport::textOf(note), Qt::Key_T, Qt::ControlModifier);
    QTRY_VERIFY((dialog = shownDialog(note)));
    QVERIFY(!child<QPushButton>(dialog, QStringLiteral("clearDueButton"))->isEnabled());
    QTest::keyClick(child<QDateTimeEdit>(dialog, QStringLiteral("dueTimeEdit")), Qt::Key_Escape);
    QTRY_VERIFY(!shownDialog(note));
    QVERIFY(f->dir.read(DueName).startsWith("3 none 2027-01-04T08:00:05.000Z "));
    QCOMPARE(testsupport::textOf(note)->toPlainText(), QStringLiteral("three")); // no key went into the text
}

void TestDue::cameDueBringsTheNoteAndMarksIt_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("putAway");
    QTest::newRow("a closed note") << false << false;
    QTest::newRow("an open note") << true << false;
    QTest::newRow("an open note put away with the others") << true << true;
}

void TestDue::cameDueBringsTheNoteAndMarksIt()
{
    QFETCH(bool, open);
    QFETCH(bool, putAway);
    f->dir.write(DueName, "3 2027-01-04T08:30:00Z 2027-01-04T07:00:00.000Z abcd\r\n");
    startBar();
    if (open)
        f->openNote(2);
    if (putAway) {
        f->bar->hideNotes();
        QVERIFY(!f->bar->noteWindow(2)->isVisible());
    }
    f->bar->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f->bar.get()));
    QPushButton *button = f->noteButton(2);
    const QWidget *before = f->bar->findChild<QWidget *>(QStringLiteral("dueMark3"));
    QVERIFY(!before || !before->isVisible());

    now = utc("2027-01-04T08:30:00");
    due->check();
    QVERIFY(f->bar->isNoteOpen(2));
    ui::NoteWindow *note = f->bar->noteWindow(2);
    QVERIFY(note->isVisible());
    QVERIFY(!f->bar->isNoteHidden(2));
    QVERIFY(note->windowFlags() & Qt::WindowStaysOnTopHint);
    // (That it leaves the keyboard where it was is seen on a real desktop, tests/e2e/due.sh: this
    // platform hands it to every window it shows.)
    QVERIFY(child<QWidget>(note, QStringLiteral("dueMark"))->isVisible());
    QVERIFY(child<QWidget>(f->bar.get(), QStringLiteral("dueMark3"))->isVisible());
    QTRY_VERIFY2(button->accessibleName().endsWith(QLatin1String(", due")), qPrintable(button->accessibleName()));

    // Looked at: the marks go, and the time stays until the user clears it.
    f->bar->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f->bar.get()));
    QTest::qWait(500);
    note->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(note));
    QTRY_VERIFY(!child<QWidget>(note, QStringLiteral("dueMark"))->isVisible());
    QVERIFY(!child<QWidget>(f->bar.get(), QStringLiteral("dueMark3"))->isVisible());
    QTRY_VERIFY(!button->accessibleName().contains(QLatin1String("due")));
    QCOMPARE(due->dueTime(2), std::optional(utc("2027-01-04T08:30:00")));
}

QTEST_MAIN(TestDue)
#include "tst_due.moc"
