// The bar's auto-hide: its countdown, the pointer test, the icon's messages, minimising, and the
// notification-area icon. The pointer, the client origin and the presence of a notification area
// are set by the test. This executable runs as the program started with the argument "3".
#include "bar/Declares.h"
#include "ui/BarWindow.h"
#include "desktop/TrayIcon.h"
#include "desktop/WindowHints.h"
#include "core/NoteSlots.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace OnTop;

// Named as Qt's own icon window under an XEmbed tray, which the program recognises by its class.
class QSystemTrayIconSys : public QWidget {
    Q_OBJECT
};

class AutoHideBar : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pointerTest_data();
    void pointerTest();
    void tickDuringBarDrag();
    void moveOverControlRestartsCountdown_data();
    void moveOverControlRestartsCountdown();
    void moveOverArchiveButtonIsNotTheBars();
    void resetTimerOnlyInAutoHide();
    void iconMessage_data();
    void iconMessage();
    void minimising_data();
    void minimising();
    void countdownWithoutTrayMinimises();
    void loadWithArgument_data();
    void loadWithArgument();
    void trayIconMessages_data();
    void trayIconMessages();
    void hoverOverTrayIconWindow();
    void iconReachesBarUntilDeleted();

private:
    std::unique_ptr<testsupport::DataDir> dir;
    Notes *bar = nullptr;
    QPoint client{100, 200};
    QPoint pointer;
    bool tray = true;

    // Auto-hide on, the bar shown with its countdown running.
    void showCounting();
};

void AutoHideBar::init()
{
    dir = std::make_unique<testsupport::DataDir>();
    tray = true;
    pointer = QPoint(-1000, -1000);
    desktop::overrideClientToScreen([this](const QWidget *) { return client; });
    desktop::overrideCursorPosition([this] { return pointer; });
    desktop::overrideSystemTrayAvailable([this] { return tray; });
    bar = new Notes;
}

void AutoHideBar::cleanup()
{
    delete bar;
    bar = nullptr;
    desktop::overrideClientToScreen(nullptr);
    desktop::overrideCursorPosition(nullptr);
    desktop::overrideSystemTrayAvailable(nullptr);
    dir.reset();
}

void AutoHideBar::showCounting()
{
    AutoHide = true;
    bar->show();
    bar->Timer1->start();
}

void AutoHideBar::pointerTest_data()
{
    // Client area at 100, 200, 552 x 47; the window's outer size headless is 556 x 51 (a 2 px
    // frame). The rectangle runs from x 100 to 656 and from y 171 (29 above the client) to 222.
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("over");
    QTest::newRow("inside") << QPoint(300, 210) << true;
    QTest::newRow("just inside, top left") << QPoint(101, 172) << true;
    QTest::newRow("just inside, bottom right") << QPoint(655, 221) << true;
    QTest::newRow("on the left edge") << QPoint(100, 190) << false;
    QTest::newRow("on the top edge") << QPoint(300, 171) << false;
    QTest::newRow("on the right edge") << QPoint(656, 190) << false;
    QTest::newRow("on the bottom edge") << QPoint(300, 222) << false;
    QTest::newRow("28 px above the client top") << QPoint(300, 172) << true;
    QTest::newRow("right of the client, within the outer width") << QPoint(653, 190) << true;
    QTest::newRow("in the client, below top + outer height") << QPoint(300, 230) << false;
    QTest::newRow("left of the client, on the frame") << QPoint(99, 190) << false;
    QTest::newRow("far away") << QPoint(0, 0) << false;
}

void AutoHideBar::pointerTest()
{
    QFETCH(QPoint, at);
    QFETCH(bool, over);
    showCounting();
    QCOMPARE(bar->size(), QSize(552, 47));
    QCOMPARE(bar->frameGeometry().size(), QSize(556, 51));
    pointer = at;
    bar->Timer1_Timer();
    QCOMPARE(bar->isVisible(), over);
    QCOMPARE(bar->Timer1->isActive(), over);
    QVERIFY(!bar->isMinimised()); // hidden, never minimised
}

void AutoHideBar::tickDuringBarDrag()
{
    showCounting();
    QWindow *window = bar->windowHandle();
    const QPoint press(4, 4);
    QTest::mousePress(window, Qt::LeftButton, {}, press);
    QVERIFY(desktop::isBeingDragged(bar));
    pointer = QPoint(-500, -500); // read while the window has not caught up yet
    bar->Timer1_Timer();
    QVERIFY(bar->isVisible());
    QTest::mouseRelease(window, Qt::LeftButton, {}, press);
    QVERIFY(!desktop::isBeingDragged(bar));
    bar->Timer1_Timer();
    QVERIFY(!bar->isVisible());
}

void AutoHideBar::moveOverControlRestartsCountdown_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("note button") << QStringLiteral("cmdMakeNote");
    QTest::newRow("LED") << QStringLiteral("ledActive");
    QTest::newRow("archive button") << QStringLiteral("cmdArchive");
    QTest::newRow("bare bar") << QString();
}

void AutoHideBar::moveOverControlRestartsCountdown()
{
    QFETCH(QString, control);
    showCounting();
    // Precise, so that the time left tells a fresh countdown from an old one (a coarse timer may
    // be set to end up to 5 % early).
    bar->Timer1->setTimerType(Qt::PreciseTimer);
    bar->Timer1->setInterval(20000);
    bar->Timer1->start();
    QWidget *target = control == QLatin1String("cmdMakeNote") ? static_cast<QWidget *>(bar->cmdMakeNote[0])
                      : control == QLatin1String("ledActive") ? static_cast<QWidget *>(bar->ledActive[0])
                      : control == QLatin1String("cmdArchive") ? static_cast<QWidget *>(bar->cmdArchive)
                                                              : static_cast<QWidget *>(bar);
    const QPoint at = target == bar ? QPoint(4, 4) : target->geometry().center();
    QVERIFY(bar->childAt(at) == (target == bar ? nullptr : target));
    QTRY_VERIFY_WITH_TIMEOUT(bar->Timer1->remainingTime() < 19950, 2000);
    QTest::mouseMove(bar->windowHandle(), at);
    QVERIFY(bar->Timer1->isActive());
    QVERIFY2(bar->Timer1->remainingTime() >= 19950, "the countdown was not started again");
}

void AutoHideBar::moveOverArchiveButtonIsNotTheBars()
{
    // The archive button starts at x 512 of the bar: a move there is the button's alone, not the
    // bar's own move at 512 that would restore a minimised bar.
    bar->show();
    bar->setWindowState(Qt::WindowMinimized); // without auto-hide it stays in the taskbar
    QCOMPARE(bar->cmdArchive->x(), 512);
    QTest::mouseMove(bar->windowHandle(), QPoint(512, bar->cmdArchive->geometry().center().y()));
    QVERIFY(bar->isMinimised());
    QTest::mouseMove(bar->windowHandle(), QPoint(512, 2));
    QVERIFY(!bar->isMinimised());
}

void AutoHideBar::resetTimerOnlyInAutoHide()
{
    bar->show();
    bar->ResetTimer();
    QVERIFY(!bar->Timer1->isActive());
    AutoHide = true;
    bar->ResetTimer();
    QVERIFY(bar->Timer1->isActive());
}

void AutoHideBar::iconMessage_data()
{
    QTest::addColumn<bool>("autoHide");
    QTest::addColumn<bool>("minimised"); // else hidden by the countdown, or shown without auto-hide
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("counting");
    QTest::newRow("move over the icon, minimised and hidden") << true << true << 512.0 << true << true;
    QTest::newRow("move over the icon, hidden by the countdown") << true << false << 512.0 << true << true;
    QTest::newRow("511.5 rounds to 512") << true << true << 511.5 << true << true;
    QTest::newRow("512.5 rounds to 512") << true << true << 512.5 << true << true;
    QTest::newRow("button message 513: countdown only") << true << true << 513.0 << false << true;
    QTest::newRow("button message 517: countdown only") << true << false << 517.0 << false << true;
    QTest::newRow("without auto-hide, minimised: restored") << false << true << 512.0 << true << false;
    QTest::newRow("without auto-hide, 513: nothing") << false << true << 513.0 << false << false;
}

void AutoHideBar::iconMessage()
{
    QFETCH(bool, autoHide);
    QFETCH(bool, minimised);
    QFETCH(double, x);
    QFETCH(bool, shown);
    QFETCH(bool, counting);
    AutoHide = autoHide;
    bar->show();
    if (minimised) {
        bar->setWindowState(Qt::WindowMinimized);
    } else if (autoHide) {
        bar->Timer1->start();
        bar->Timer1_Timer(); // pointer away: hidden
    }
    QCOMPARE(bar->isVisible(), !autoHide);
    QCOMPARE(bar->isMinimised(), minimised);
    QVERIFY(!bar->Timer1->isActive());

    bar->Form_MouseMove(x, 0);
    QCOMPARE(bar->isVisible() && !bar->isMinimised(), shown);
    if (!shown) {
        QCOMPARE(bar->isVisible(), !autoHide);
        QCOMPARE(bar->isMinimised(), minimised);
    }
    QCOMPARE(bar->Timer1->isActive(), counting);
}

void AutoHideBar::minimising_data()
{
    QTest::addColumn<bool>("autoHide");
    QTest::addColumn<bool>("trayAvailable");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("auto-hide: hidden") << true << true << true;
    QTest::newRow("without auto-hide: stays in the taskbar") << false << true << false;
    QTest::newRow("auto-hide without a notification area: stays in the taskbar") << true << false << false;
}

void AutoHideBar::minimising()
{
    QFETCH(bool, autoHide);
    QFETCH(bool, trayAvailable);
    QFETCH(bool, hidden);
    AutoHide = autoHide;
    tray = trayAvailable;
    bar->show();
    if (autoHide)
        bar->Timer1->start();
    bar->setWindowState(Qt::WindowMinimized);
    QVERIFY(bar->isMinimised());
    QCOMPARE(bar->isVisible(), !hidden);
    QCOMPARE(bar->Timer1->isActive(), autoHide); // the countdown goes on
    bar->setWindowState(Qt::WindowNoState);
    QVERIFY(!bar->isMinimised());
}

void AutoHideBar::countdownWithoutTrayMinimises()
{
    tray = false;
    showCounting();
    bar->Timer1_Timer();
    QVERIFY(bar->isVisible());
    QVERIFY(bar->isMinimised());
    QVERIFY(!bar->Timer1->isActive());
}

void AutoHideBar::loadWithArgument_data()
{
    QTest::addColumn<bool>("trayAvailable");
    QTest::newRow("with a notification area") << true;
    QTest::newRow("without one") << false;
}

void AutoHideBar::loadWithArgument()
{
    QFETCH(bool, trayAvailable);
    tray = trayAvailable;
    bar->Form_Load();
    QVERIFY(AutoHide);
    QCOMPARE(bar->Timer1->interval(), 3000);
    QVERIFY(!bar->Timer1->isActive());
    if (trayAvailable) {
        QVERIFY(!bar->isVisible());
    } else {
        QVERIFY(bar->isVisible());
        QVERIFY(bar->isMinimised());
    }
    QCOMPARE(Declares::TrayIcon.szTip, QStringLiteral("Memovane"));
    QCOMPARE(Declares::TrayIcon.hWnd.data(), bar);
    QVERIFY(!Declares::TrayIcon.hIcon.isNull());

    bar->Form_MouseMove(512, 0);
    QVERIFY(bar->isVisible());
    QVERIFY(!bar->isMinimised());
    QVERIFY(bar->Timer1->isActive());
}

void AutoHideBar::trayIconMessages_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<QList<int>>("messages");
    QTest::newRow("left click") << int(QSystemTrayIcon::Trigger) << QList<int>{512, 513};
    QTest::newRow("double click") << int(QSystemTrayIcon::DoubleClick) << QList<int>{512, 515};
    QTest::newRow("right click") << int(QSystemTrayIcon::Context) << QList<int>{512, 516};
    QTest::newRow("middle click") << int(QSystemTrayIcon::MiddleClick) << QList<int>{512, 519};
    QTest::newRow("unknown") << int(QSystemTrayIcon::Unknown) << QList<int>{512};
}

void AutoHideBar::trayIconMessages()
{
    QFETCH(int, reason);
    QFETCH(QList<int>, messages);
    desktop::TrayIcon icon(QIcon(), QStringLiteral("Memovane"));
    QSignalSpy spy(&icon, &desktop::TrayIcon::mouseMessage);
    auto *qtIcon = icon.findChild<QSystemTrayIcon *>();
    QVERIFY(qtIcon);
    QCOMPARE(qtIcon->toolTip(), QStringLiteral("Memovane"));
    emit qtIcon->activated(QSystemTrayIcon::ActivationReason(reason));
    QList<int> got;
    for (const QList<QVariant> &args : spy)
        got << args.at(0).toInt();
    QCOMPARE(got, messages);
}

void AutoHideBar::hoverOverTrayIconWindow()
{
    desktop::TrayIcon icon(QIcon(), QStringLiteral("Memovane"));
    QSignalSpy spy(&icon, &desktop::TrayIcon::mouseMessage);
    QSystemTrayIconSys iconWindow;
    QWidget other;

    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&iconWindow, &enter);
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&iconWindow, &move);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toInt(), 512);
    QCOMPARE(spy.at(1).at(0).toInt(), 512);

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&iconWindow, &press); // a click arrives as an activation
    QCoreApplication::sendEvent(&other, &enter);
    QCOMPARE(spy.count(), 2);
}

void AutoHideBar::iconReachesBarUntilDeleted()
{
    AutoHide = true;
    bar->show();
    bar->setWindowState(Qt::WindowMinimized);
    QVERIFY(!bar->isVisible());
    Declares::TrayIcon.hWnd = bar;
    Declares::TrayIcon.hIcon = bar->windowIcon();
    Declares::TrayIcon.szTip = QStringLiteral("Memovane");
    Declares::Shell_NotifyIcon(Declares::NIM_ADD, Declares::TrayIcon);
    auto *qtIcon = bar->findChild<QSystemTrayIcon *>();
    QVERIFY(qtIcon);
    emit qtIcon->activated(QSystemTrayIcon::Trigger);
    QVERIFY(bar->isVisible());
    QVERIFY(!bar->isMinimised());
    QVERIFY(bar->Timer1->isActive());

    // A hover seen on the icon's window reaches the bar the same way.
    bar->Timer1_Timer();
    QVERIFY(!bar->isVisible());
    QSystemTrayIconSys iconWindow;
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&iconWindow, &enter);
    QVERIFY(bar->isVisible());

    Declares::Shell_NotifyIcon(Declares::NIM_DELETE, Declares::TrayIcon);
    QVERIFY(!bar->findChild<QSystemTrayIcon *>());
    bar->Timer1_Timer();
    QVERIFY(!bar->isVisible());
    QCoreApplication::sendEvent(&iconWindow, &enter);
    QVERIFY(!bar->isVisible());
}

int main(int argc, char *argv[])
{
    // The program's command line is "3"; Qt Test itself sees only the arguments it was given.
    QList<char *> programArgs(argv, argv + argc);
    char three[] = "3";
    programArgs.insert(1, three);
    int programArgc = int(programArgs.size());
    QApplication app(programArgc, programArgs.data());
    AutoHideBar test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_autohide.moc"
