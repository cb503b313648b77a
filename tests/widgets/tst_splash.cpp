// The splash headless: its labels, what starts the program and what does not, and what a later
// copy does when another copy runs.
#include "bar/Notes.h"
#include "platform/SingleInstance.h"
#include "startup/frmSplash.h"
#include "support/OtherCopy.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>

Q_DECLARE_METATYPE(platform::SingleInstance::Outcome)

namespace {
const QString AlreadyRunning = QStringLiteral(
    "Memovane is already running, and is set to auto-hide. To show it, move your mouse pointer over the yellow "
    "note shown in the system tray.");
const QString CannotReach = QStringLiteral(
    "Memovane is already running with these notes, but it does not answer. Find its bar or close it, then start "
    "Memovane again.");

// Runs the event loop as main() does until the program ends; the status, or -1 when it did not
// end within `timeoutMs`.
int runUntilEnd(const std::function<void()> &start, int timeoutMs = 15000)
{
    QTimer::singleShot(0, qApp, start);
    QTimer limit; // not a single-shot of the application: it must not outlive this run
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    limit.start(timeoutMs);
    return QCoreApplication::exec();
}

QPoint centreOf(QWidget *w)
{
    return w->rect().center();
}
} // namespace

class SplashTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void layout();
    void clickStarts_data();
    void clickStarts();
    void clickDoesNothing_data();
    void clickDoesNothing();
    void keyStarts_data();
    void keyStarts();
    void timerStartsAfterTwoSeconds();
    void anotherCopyRuns_data();
    void anotherCopyRuns();
    void barAnswersLaterCopies_data();
    void barAnswersLaterCopies();

private:
    std::unique_ptr<testsupport::DataDir> dir;
    std::unique_ptr<testsupport::RuntimeDir> runtime;
    std::unique_ptr<testsupport::MessageRecorder> messages;
    frmSplash *splash = nullptr;
    bool started() const { return Notes::existingInstance() != nullptr; }
};

void SplashTest::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

void SplashTest::init()
{
    dir = std::make_unique<testsupport::DataDir>();
    runtime = std::make_unique<testsupport::RuntimeDir>();
    messages = std::make_unique<testsupport::MessageRecorder>();
    splash = frmSplash::instance();
    splash->showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
}

void SplashTest::cleanup()
{
    delete frmSplash::existingInstance();
    delete Notes::existingInstance();
    qDeleteAll(qApp->findChildren<platform::SingleInstance *>(Qt::FindDirectChildrenOnly));
    QCOMPARE(testsupport::visibleTopLevels(), 0);
    messages.reset();
    runtime.reset();
    dir.reset();
}

void SplashTest::layout()
{
    QCOMPARE(splash->lblVersion->text(), QStringLiteral("Version 1.0.6"));
    QCOMPARE(splash->lblPlatform->text(), QStringLiteral("Windows 95, 98, ME, 2000, XP, and Vista"));
    QCOMPARE(splash->lblProductName->text(), QStringLiteral("Memovane"));
    QVERIFY(splash->lblNotice->text().startsWith(QStringLiteral("Copyright")));
    QVERIFY(splash->lblTopLine->text().isEmpty());
    QCOMPARE(splash->windowTitle(), QString());
    QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(splash->Timer1->interval(), 2000);
    QVERIFY(splash->Timer1->isActive());

    // Client area 7380 x 4245 twips inside the 3-pixel dialog frame; the frame at 150, 60.
    QCOMPARE(splash->size(), QSize(492 + 6, 283 + 6));
    QCOMPARE(splash->Frame1->geometry(), QRect(10 + 3, 4 + 3, 472, 270));

    // Labels sized to their text keep the edge their alignment holds: "Version 1.0.6" grows to the
    // left and ends where the platform line ends (6855 twips).
    QCOMPARE(splash->lblVersion->geometry().right() + 1, 457);
    QCOMPARE(splash->lblPlatform->geometry().right() + 1, 457);
    QVERIFY(splash->lblVersion->width() > 59);
    QCOMPARE(splash->lblCompanyProduct->x(), 168);
    QVERIFY(qAbs(splash->lblProductName->geometry().center().x() - (168 + 168 + 225) / 2) <= 1);
    for (QLabel *l : splash->Frame1->findChildren<QLabel *>())
        QVERIFY2(splash->Frame1->rect().contains(l->geometry()), qPrintable(l->objectName()));
}

void SplashTest::clickStarts_data()
{
    QTest::addColumn<QString>("control");
    for (const char *name : {"imgLogo", "lblCompanyProduct", "lblProductName", "lblPlatform", "lblVersion",
                             "lblNotice", "lblCompany", "lblWarning", "lblTopLine"})
        QTest::newRow(name) << QString::fromLatin1(name);
    QTest::newRow("Frame1") << QStringLiteral("Frame1");
}

void SplashTest::clickStarts()
{
    QFETCH(QString, control);
    QWidget *w = splash->findChild<QWidget *>(control);
    QVERIFY(w);
    // Frame1 is clicked where none of its labels lies.
    const QPoint at = control == QLatin1String("Frame1") ? QPoint(5, 5) : centreOf(w);
    QCOMPARE(splash->childAt(w->mapTo(splash, at)), w);

    QPointer<frmSplash> guard(splash);
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    QVERIFY(started());
    QVERIFY(Notes::existingInstance()->isVisible());
    QTRY_VERIFY(!guard); // unloaded
    QVERIFY(messages->messages.isEmpty());
}

void SplashTest::clickDoesNothing_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("control");
    // The customisation line has no handler; the margin around the frame belongs to no control.
    QTest::newRow("lblCustomization") << QPoint() << QStringLiteral("lblCustomization");
    QTest::newRow("left margin") << QPoint(3 + 5, 100) << QString();
    QTest::newRow("bottom margin") << QPoint(250, 3 + 4 + 270 + 4) << QString();
    QTest::newRow("right button on a label") << QPoint() << QStringLiteral("lblVersion");
}

void SplashTest::clickDoesNothing()
{
    QFETCH(QPoint, at);
    QFETCH(QString, control);
    QWidget *target = splash;
    Qt::MouseButton button = Qt::LeftButton;
    if (!control.isEmpty()) {
        target = splash->findChild<QWidget *>(control);
        QVERIFY(target);
        at = centreOf(target);
        QCOMPARE(splash->childAt(target->mapTo(splash, at)), target);
        if (control == QLatin1String("lblVersion"))
            button = Qt::RightButton;
    } else {
        QCOMPARE(splash->childAt(at), nullptr);
    }
    QTest::mouseClick(target, button, {}, at);
    QTest::qWait(50);
    QVERIFY(!started());
    QVERIFY(!splash->hasStarted());
    QVERIFY(splash->isVisible());
}

void SplashTest::keyStarts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("starts");
    QTest::newRow("letter") << int(Qt::Key_A) << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << true;
    QTest::newRow("space") << int(Qt::Key_Space) << true;
    // A key that types nothing is no key press.
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << false;
    QTest::newRow("arrow") << int(Qt::Key_Left) << false;
}

void SplashTest::keyStarts()
{
    QFETCH(int, key);
    QFETCH(bool, starts);
    QTest::keyClick(splash, Qt::Key(key));
    QCOMPARE(started(), starts);
}

void SplashTest::timerStartsAfterTwoSeconds()
{
    QElapsedTimer shown;
    shown.start();
    QTRY_VERIFY_WITH_TIMEOUT(started(), 6000);
    // Qt's coarse timers may fire up to 5 % early.
    QVERIFY2(shown.elapsed() >= 1900, qPrintable(QString::number(shown.elapsed())));
    QTRY_VERIFY(!frmSplash::existingInstance());
}

void SplashTest::anotherCopyRuns_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("message");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::newRow("its bar came forward") << QByteArray("shown\n") << false << QString() << QMessageBox::NoIcon;
    QTest::newRow("its bar is hidden") << QByteArray("hidden\n") << true << AlreadyRunning << QMessageBox::Information;
    // Not the auto-hide notice: nothing says the bar is hidden.
    QTest::newRow("it does not answer") << QByteArray() << true << CannotReach << QMessageBox::Warning;
}

void SplashTest::anotherCopyRuns()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, message);
    QFETCH(QString, text);
    QFETCH(QMessageBox::Icon, icon);
    testsupport::OtherCopy other(platform::SingleInstance(dir->path()).serverPath(), reply);
    QVERIFY(other.isListening());

    // Ticks, keys and clicks while the message is up do not start the routine again.
    platform::setMessageHook([this](const platform::ShownMessage &m) {
        messages->messages.append(m);
        splash->Timer1_Timer();
        splash->Form_KeyPress('x');
        QTest::mouseClick(splash->lblProductName, Qt::LeftButton);
    });
    QCOMPARE(runUntilEnd([this] { splash->Timer1_Timer(); }), 0);

    QCOMPARE(other.requests(), 1);
    QVERIFY2(!started(), "this copy loaded its bar");
    QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    if (!message) {
        QVERIFY(messages->messages.isEmpty());
        return;
    }
    QCOMPARE(messages->messages.size(), 1);
    QCOMPARE(messages->messages[0].title, QStringLiteral("Memovane"));
    QCOMPARE(messages->messages[0].text, text);
    QCOMPARE(messages->messages[0].icon, icon);
}

void SplashTest::barAnswersLaterCopies_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<platform::SingleInstance::Outcome>("expected");
    QTest::newRow("shown") << QStringLiteral("shown") << platform::SingleInstance::Outcome::Shown;
    QTest::newRow("minimised") << QStringLiteral("minimised") << platform::SingleInstance::Outcome::Shown;
    QTest::newRow("hidden") << QStringLiteral("hidden") << platform::SingleInstance::Outcome::Hidden;
}

void SplashTest::barAnswersLaterCopies()
{
    QFETCH(QString, state);
    QFETCH(platform::SingleInstance::Outcome, expected);
    splash->StartProgram();
    Notes *bar = Notes::existingInstance();
    QVERIFY(bar);
    if (state == QLatin1String("minimised"))
        bar->showMinimized();
    else if (state == QLatin1String("hidden"))
        bar->hide();

    std::atomic<bool> done{false};
    auto outcome = platform::SingleInstance::Outcome::First;
    std::unique_ptr<QThread> later(QThread::create([&] {
        platform::SingleInstance copy(dir->path());
        outcome = copy.claim();
        done = true;
    }));
    later->start();
    QTRY_VERIFY_WITH_TIMEOUT(done.load(), 10000);
    later->wait();
    QCOMPARE(outcome, expected);
    QCOMPARE(bar->isVisible(), state != QLatin1String("hidden"));
    QVERIFY(!bar->isMinimised());
}

QTEST_MAIN(SplashTest)
#include "tst_splash.moc"
