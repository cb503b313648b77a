// Moving a note: dragged by its number or its bare surface with the left button alone, it follows
// the pointer until the release and its record takes the place where it was dropped; a drag by
// the number pauses the bar's countdown.
#include "ui/BarWindow.h"
#include "ui/NoteWindow.h"
#include "desktop/Screens.h"
#include "desktop/TrayIcon.h"
#include "desktop/WindowHints.h"
#include "core/NoteSlots.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QTest>

using namespace OnTop;

class NoteMove : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void dragByNumber_data();
    void dragByNumber();
    void dragByBareSurface();
    void noDragWithOtherButtons_data();
    void noDragWithOtherButtons();
    void plainMoveOverNumber_data();
    void plainMoveOverNumber();
    void plainMoveLeavesRunningCountdownAlone();
    void moveOverButtonIsNotTheWindows();
    void sizeChoiceAfterDrag();
    void placeBeyondTheRecord_data();
    void placeBeyondTheRecord();

private:
    std::unique_ptr<testsupport::DataDir> dir;
    Notes *bar = nullptr;
    Note1 *note = nullptr;

    // Note 1, open at 40, 60 pixels (600, 900 twips).
    void openNote();
    QPoint numberCentre() const { return note->lblNoteNumber->geometry().center(); }
    // Moves the pointer to a point on the screen, with whatever buttons are held.
    void pointerTo(QPoint global);
    void release(QPoint global, Qt::MouseButton button = Qt::LeftButton);
    QPoint recordPlace() const { return QPoint(NoteInfo[0].left, NoteInfo[0].top); }
};

void NoteMove::init()
{
    dir = std::make_unique<testsupport::DataDir>();
    desktop::overrideSystemTrayAvailable([] { return true; });
    bar = new Notes;
    bar->show();
}

void NoteMove::cleanup()
{
    note = nullptr;
    testsupport::destroyProgramWindows(bar);
    desktop::overrideSystemTrayAvailable(nullptr);
    QVERIFY(!QWidget::mouseGrabber());
    dir.reset();
}

void NoteMove::openNote()
{
    NoteInfo[0] = NoteRecord{0, 0, 0, 600, 900};
    NoteText[0] = QStringLiteral("Buy milk");
    bar->cmdMakeNote_Click(0);
    note = NoteForm[1];
    if (!note || note->pos() != QPoint(40, 60))
        qFatal("note 1 did not open at its place");
    // Qt drops a move to where the pointer already is: start each case from a point of its own.
    QTest::mouseMove(note->windowHandle(), QPoint(-20, -20));
}

void NoteMove::pointerTo(QPoint global)
{
    QTest::mouseMove(note->windowHandle(), global - note->geometry().topLeft());
}

void NoteMove::release(QPoint global, Qt::MouseButton button)
{
    QTest::mouseRelease(note->windowHandle(), button, {}, global - note->geometry().topLeft());
}

void NoteMove::dragByNumber_data()
{
    QTest::addColumn<bool>("autoHide");
    QTest::addColumn<bool>("barVisible");
    QTest::addColumn<bool>("countingAfter");
    QTest::newRow("auto-hide, bar shown: the countdown runs again") << true << true << true;
    QTest::newRow("auto-hide, bar hidden: stays off") << true << false << false;
    QTest::newRow("no auto-hide: stays off") << false << true << false;
}

void NoteMove::dragByNumber()
{
    QFETCH(bool, autoHide);
    QFETCH(bool, barVisible);
    QFETCH(bool, countingAfter);
    AutoHide = autoHide;
    openNote();
    bar->setVisible(barVisible);
    if (autoHide)
        bar->Timer1->start();
    // Armed for saving: a drag leaves that alone, and the drop is no click on the number.
    note->cmdSave_Click();
    QVERIFY(note->SavePending);

    const QPoint start = note->mapToGlobal(numberCentre());
    QTest::mousePress(note->windowHandle(), Qt::LeftButton, {}, numberCentre());
    pointerTo(start + QPoint(5, 3)); // the move that starts the drag
    QVERIFY(!bar->Timer1->isActive());
    pointerTo(start + QPoint(150, 100));
    QCOMPARE(note->pos(), QPoint(190, 160));
    QVERIFY(!bar->Timer1->isActive());
    QCOMPARE(recordPlace(), QPoint(600, 900)); // not before the drop

    pointerTo(start + QPoint(170, 110));
    release(start + QPoint(170, 110)); // over the number again, as in any real drag
    QCOMPARE(note->pos(), QPoint(210, 170));
    QCOMPARE(recordPlace(), QPoint(210 * 15, 170 * 15));
    QCOMPARE(bar->Timer1->isActive(), countingAfter);
    QVERIFY(note->SavePending);
    QVERIFY(!desktop::isBeingDragged(note));

    // Over: the pointer goes on without moving the window.
    pointerTo(start + QPoint(300, 300));
    QCOMPARE(note->pos(), QPoint(210, 170));
}

void NoteMove::dragByBareSurface()
{
    AutoHide = true;
    openNote();
    bar->Timer1->start();
    const QPoint bare(1, 40); // on the window's frame, beside the text box
    QVERIFY(!note->childAt(bare));
    const QPoint start = note->mapToGlobal(bare);
    QTest::mousePress(note->windowHandle(), Qt::LeftButton, {}, bare);
    pointerTo(start + QPoint(-10, 20));
    pointerTo(start + QPoint(-30, 25));
    QCOMPARE(note->pos(), QPoint(10, 85));
    QVERIFY(bar->Timer1->isActive());
    QCOMPARE(recordPlace(), QPoint(600, 900));
    release(start + QPoint(-30, 25));
    QCOMPARE(note->pos(), QPoint(10, 85));
    QCOMPARE(recordPlace(), QPoint(150, 85 * 15));
    QVERIFY(bar->Timer1->isActive());
}

void NoteMove::noDragWithOtherButtons_data()
{
    QTest::addColumn<bool>("onNumber");
    QTest::addColumn<QList<int>>("buttons"); // pressed in this order
    QTest::newRow("right button on the number") << true << QList<int>{Qt::RightButton};
    QTest::newRow("left and right on the number") << true << QList<int>{Qt::LeftButton, Qt::RightButton};
    QTest::newRow("middle button on the number") << true << QList<int>{Qt::MiddleButton};
    QTest::newRow("right button on the bare window") << false << QList<int>{Qt::RightButton};
    QTest::newRow("left and middle on the bare window") << false << QList<int>{Qt::LeftButton, Qt::MiddleButton};
}

void NoteMove::noDragWithOtherButtons()
{
    QFETCH(bool, onNumber);
    QFETCH(QList<int>, buttons);
    openNote();
    NoteInfo[0].left = 0; // the move stores the window's place all the same
    NoteInfo[0].top = 0;
    const QPoint at = onNumber ? numberCentre() : QPoint(1, 40);
    const QPoint start = note->mapToGlobal(at);
    for (int b : buttons)
        QTest::mousePress(note->windowHandle(), Qt::MouseButton(b), {}, at);
    pointerTo(start + QPoint(50, 40));
    QCOMPARE(note->pos(), QPoint(40, 60));
    QCOMPARE(recordPlace(), QPoint(600, 900));
    QVERIFY(!desktop::isBeingDragged(note));
    for (int b : buttons)
        release(start + QPoint(50, 40), Qt::MouseButton(b));
    QCOMPARE(note->pos(), QPoint(40, 60));
}

void NoteMove::plainMoveOverNumber_data()
{
    QTest::addColumn<bool>("autoHide");
    QTest::addColumn<bool>("barVisible");
    QTest::addColumn<bool>("counting");
    QTest::newRow("auto-hide, bar shown: switched on") << true << true << true;
    QTest::newRow("auto-hide, bar hidden: stays off") << true << false << false;
    QTest::newRow("no auto-hide: stays off") << false << true << false;
}

void NoteMove::plainMoveOverNumber()
{
    QFETCH(bool, autoHide);
    QFETCH(bool, barVisible);
    QFETCH(bool, counting);
    AutoHide = autoHide;
    openNote();
    bar->setVisible(barVisible);
    note->move(70, 80);
    QVERIFY(!bar->Timer1->isActive());
    QTest::mouseMove(note->windowHandle(), numberCentre());
    QCOMPARE(bar->Timer1->isActive(), counting);
    QCOMPARE(recordPlace(), QPoint(70 * 15, 80 * 15));
    QCOMPARE(note->pos(), QPoint(70, 80));
}

void NoteMove::plainMoveLeavesRunningCountdownAlone()
{
    AutoHide = true;
    openNote();
    bar->Timer1->setTimerType(Qt::PreciseTimer); // its time left is then exact
    bar->Timer1->setInterval(20000);
    bar->Timer1->start();
    QTRY_VERIFY_WITH_TIMEOUT(bar->Timer1->remainingTime() < 19950, 2000);
    QTest::mouseMove(note->windowHandle(), numberCentre());
    QVERIFY(bar->Timer1->isActive());
    QVERIFY2(bar->Timer1->remainingTime() < 19950, "switching on a running countdown restarted it");
}

void NoteMove::moveOverButtonIsNotTheWindows()
{
    openNote();
    note->move(70, 80);
    QTest::mouseMove(note->windowHandle(), note->cmdSave->geometry().center());
    note->cmdColor_Click();
    QTest::mouseMove(note->windowHandle(), note->pctColor[2]->geometry().center());
    QCOMPARE(recordPlace(), QPoint(600, 900));
    QTest::mouseMove(note->windowHandle(), QPoint(1, 40));
    QCOMPARE(recordPlace(), QPoint(70 * 15, 80 * 15));
}

void NoteMove::sizeChoiceAfterDrag()
{
    openNote();
    const QPoint start = note->mapToGlobal(numberCentre());
    QTest::mousePress(note->windowHandle(), Qt::LeftButton, {}, numberCentre());
    pointerTo(start + QPoint(1, 1));
    release(start + QPoint(101, -33)); // the place of the release counts, not that of the last move
    QCOMPARE(note->pos(), QPoint(141, 27));
    const QSize before = note->size();
    note->cmdSize_Click();
    note->cmdPickSize_Click(2);
    QVERIFY(note->size() != before);
    QCOMPARE(note->pos(), QPoint(141, 27));
}

void NoteMove::placeBeyondTheRecord_data()
{
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QPoint>("record");
    QTest::newRow("last places that fit") << QPoint(2184, -2184) << QPoint(32760, -32760);
    QTest::newRow("just beyond") << QPoint(2185, -2185) << QPoint(32767, -32768);
    QTest::newRow("far beyond") << QPoint(-100000, 100000) << QPoint(-32768, 32767);
}

void NoteMove::placeBeyondTheRecord()
{
    QFETCH(QPoint, place);
    QFETCH(QPoint, record);
    openNote();
    note->move(place);
    QTest::mouseMove(note->windowHandle(), numberCentre());
    QCOMPARE(recordPlace(), record);
    // The next sizing puts the window at the place the record holds, or, when that place is off
    // every screen (all of these are, on the headless screen), on the nearest screen.
    note->cmdPickSize_Click(1);
    const QPoint recorded(qRound(record.x() / 15.0), qRound(record.y() / 15.0));
    QCOMPARE(note->pos(), desktop::placeOnScreens(QRect(recorded, note->size())));
    QCOMPARE(recordPlace(), record);
}

QTEST_MAIN(NoteMove)
#include "tst_notemove.moc"
