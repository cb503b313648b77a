// One copy per data directory: the socket's name and place, the first copy's answers, a copy
// that hangs, what a killed copy leaves behind, and copies that start at the same moment.
#include "desktop/InstanceAddress.h"
#include "desktop/SingleInstance.h"
#include "support/BindMount.h"
#include "support/OtherCopy.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using desktop::SingleInstance;
using Outcome = SingleInstance::Outcome;
using testsupport::claimAndWait;
using testsupport::claimElsewhere;

Q_DECLARE_METATYPE(Outcome)

namespace {

mode_t modeOf(const QString &path)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode;
}

// What a copy killed while listening leaves: a socket file that nobody listens on.
void leaveDeadSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr = testsupport::socketAddress(path);
    QVERIFY(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0);
    QVERIFY(::listen(fd, 1) == 0);
    ::close(fd);
    QVERIFY(S_ISSOCK(modeOf(path)));
}

class EnvironmentVariable {
public:
    explicit EnvironmentVariable(const char *name)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_value(qgetenv(name))
    {
    }
    ~EnvironmentVariable()
    {
        if (m_had)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_value;
};

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keyIgnoresSpelling_data();
    void keyIgnoresSpelling();
    void laterCopyThroughAnotherSpelling_data();
    void laterCopyThroughAnotherSpelling();
    void keyIsNotShapedByThePath_data();
    void keyIsNotShapedByThePath();
    void userDirectory();
    void firstCopyListensForItsUserOnly();
    void laterCopyLearnsWhatHappened_data();
    void laterCopyLearnsWhatHappened();
    void requestWaitingBeforeAnsweringStarts();
    void commandsReachTheRunningCopy_data();
    void commandsReachTheRunningCopy();
    void anOlderCopyShowsItsBarInstead_data();
    void anOlderCopyShowsItsBarInstead();
    void aBusyCopyIsNotTakenForAnOlderOne();
    void aCommandTooLongIsRefused();
    void aCommandCutShortIsDropped();
    void badRequestsAreDropped_data();
    void badRequestsAreDropped();
    void copyThatDoesNotAnswer_data();
    void copyThatDoesNotAnswer();
    void lockHeldByALiveCopy();
    void waitingLeavesTheThreadFree_data();
    void waitingLeavesTheThreadFree();
    void leftoversOfAKilledCopy_data();
    void leftoversOfAKilledCopy();
    void orderlyEndFreesTheName();
    void copiesStartingTogether();

private:
    // `data` spelt as the row says: a path of its own, a link to it, or a bind mount of it (empty
    // where no mount is permitted), in `elsewhere`.
    QString otherSpelling(const QString &spelling);
    std::unique_ptr<QTemporaryDir> elsewhere;
    std::unique_ptr<testsupport::BindMount> mount; // undone before `elsewhere` goes
    std::unique_ptr<QTemporaryDir> data;
    std::unique_ptr<testsupport::RuntimeDir> runtime;
};

void TestSingleInstance::init()
{
    data = std::make_unique<QTemporaryDir>();
    runtime = std::make_unique<testsupport::RuntimeDir>();
}

void TestSingleInstance::cleanup()
{
    mount.reset();
    elsewhere.reset();
    runtime.reset();
    data.reset();
}

void TestSingleInstance::keyIgnoresSpelling_data()
{
    QTest::addColumn<QString>("spelling");
    QTest::newRow("trailing slash") << QStringLiteral("%1/");
    QTest::newRow("dot") << QStringLiteral("%1/./");
    QTest::newRow("dot-dot") << QStringLiteral("%1/sub/..");
    QTest::newRow("symbolic link") << QStringLiteral("link");
    QTest::newRow("bind mount") << QStringLiteral("mount");
}

void TestSingleInstance::keyIgnoresSpelling()
{
    QFETCH(QString, spelling);
    QVERIFY(QDir(data->path()).mkdir(QStringLiteral("sub")));
    const QString path = otherSpelling(spelling);
    if (path.isEmpty())
        QSKIP(qPrintable(mount->why()));
    QCOMPARE(desktop::instanceKey(path), desktop::instanceKey(data->path()));
    QVERIFY(desktop::instanceKey(elsewhere->path()) != desktop::instanceKey(data->path()));
}

void TestSingleInstance::laterCopyThroughAnotherSpelling_data()
{
    QTest::addColumn<QString>("spelling");
    QTest::newRow("symbolic link") << QStringLiteral("link");
    QTest::newRow("bind mount") << QStringLiteral("mount");
}

// Another spelling of the running copy's folder reaches that copy, which brings its bar forward:
// the folder's lock meets it there, and so must the address.
void TestSingleInstance::laterCopyThroughAnotherSpelling()
{
    QFETCH(QString, spelling);
    const QString path = otherSpelling(spelling);
    if (path.isEmpty())
        QSKIP(qPrintable(mount->why()));
    SingleInstance first(data->path());
    QCOMPARE(claimAndWait(first), Outcome::First);
    int asked = 0;
    first.answerRequests([&asked] {
        ++asked;
        return true;
    });
    QCOMPARE(claimElsewhere(path, 2000), Outcome::Shown);
    QCOMPARE(asked, 1);
}

QString TestSingleInstance::otherSpelling(const QString &spelling)
{
    elsewhere = std::make_unique<QTemporaryDir>();
    if (spelling == QLatin1String("link")) {
        const QString link = elsewhere->filePath(QStringLiteral("link"));
        if (!QFile::link(data->path(), link))
            qFatal("cannot link %s", qPrintable(link));
        return link;
    }
    if (spelling == QLatin1String("mount")) {
        const QString at = elsewhere->filePath(QStringLiteral("mount"));
        mount = std::make_unique<testsupport::BindMount>(data->path(), at);
        return mount->isMounted() ? at : QString();
    }
    return spelling.arg(data->path());
}

void TestSingleInstance::keyIsNotShapedByThePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("climbing out") << QStringLiteral("/../../etc/passwd");
    QTest::newRow("blanks and newline") << QStringLiteral("/tmp/a b\nc");
    QTest::newRow("very long") << QStringLiteral("/tmp/") + QString(5000, QLatin1Char('x'));
    QTest::newRow("not ASCII") << QStringLiteral("/tmp/Zo\u00eb/\u65e5\u672c");
    QTest::newRow("empty") << QString();
}

void TestSingleInstance::keyIsNotShapedByThePath()
{
    QFETCH(QString, path);
    static const QRegularExpression shape(QStringLiteral("^memovane-[0-9a-f]{32}$"));
    QVERIFY2(shape.match(desktop::instanceKey(path)).hasMatch(), qPrintable(desktop::instanceKey(path)));
}

void TestSingleInstance::userDirectory()
{
    QCOMPARE(desktop::instanceDirectory(), runtime->path());

    // A runtime directory others can enter is not used; a folder of our own in the temporary
    // folder is, with no access for anyone else.
    QVERIFY(QFile::setPermissions(runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                       QFile::ReadGroup | QFile::ExeGroup));
    EnvironmentVariable savedTmp("TMPDIR");
    QTemporaryDir tmp;
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    const QString expected = tmp.path() + QStringLiteral("/memovane-") + QString::number(::geteuid());
    QCOMPARE(desktop::instanceDirectory(), expected);
    QCOMPARE(modeOf(expected) & 0777, mode_t(0700));

    // Nor is that folder when someone else could have prepared it.
    QVERIFY(QFile::setPermissions(expected, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
    QCOMPARE(desktop::instanceDirectory(), QString());

    qunsetenv("XDG_RUNTIME_DIR");
    QVERIFY(QDir(expected).removeRecursively());
    QCOMPARE(desktop::instanceDirectory(), expected);
}

void TestSingleInstance::firstCopyListensForItsUserOnly()
{
    SingleInstance first(data->path());
    QCOMPARE(first.serverPath(), runtime->path() + QLatin1Char('/') + desktop::instanceKey(data->path()));
    QCOMPARE(claimAndWait(first), Outcome::First);
    QVERIFY(first.isListening());
    const mode_t mode = modeOf(first.serverPath());
    QVERIFY(S_ISSOCK(mode));
    QCOMPARE(mode & 077, mode_t(0));
    QVERIFY2(!QFile::exists(first.lockPath()), "the lock is held only while deciding");
}

void TestSingleInstance::laterCopyLearnsWhatHappened_data()
{
    QTest::addColumn<bool>("barShown");
    QTest::addColumn<Outcome>("expected");
    QTest::newRow("bar brought forward") << true << Outcome::Shown;
    QTest::newRow("bar hidden") << false << Outcome::Hidden;
}

void TestSingleInstance::laterCopyLearnsWhatHappened()
{
    QFETCH(bool, barShown);
    QFETCH(Outcome, expected);
    SingleInstance first(data->path());
    QCOMPARE(claimAndWait(first), Outcome::First);
    int calls = 0;
    first.answerRequests([&] {
        ++calls;
        return barShown;
    });
    QCOMPARE(claimElsewhere(data->path(), 2000), expected);
    QCOMPARE(calls, 1);
    QVERIFY(first.isListening());
}

void TestSingleInstance::requestWaitingBeforeAnsweringStarts()
{
    // The first copy loads its bar before it answers; a request that came meanwhile is not lost.
    SingleInstance first(data->path());
    QCOMPARE(claimAndWait(first), Outcome::First);
    QLocalSocket later;
    later.connectToServer(first.serverPath());
    QVERIFY(later.waitForConnected(1000));
    later.write("show\n");
    QVERIFY(later.waitForBytesWritten(1000));
    QTest::qWait(100);
    first.answerRequests([] { return true; });
    // An older later copy reads the first line; the second tells a later one that commands are taken.
    QByteArray answer;
    QTRY_COMPARE(answer += later.readAll(), QByteArray("shown\ncommands\n"));
}

using Command = core::instanceprotocol::Command;
using Answer = core::instanceprotocol::Answer;
Q_DECLARE_METATYPE(Answer)

void TestSingleInstance::commandsReachTheRunningCopy_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<Outcome>("expected");
    QTest::newRow("done") << "open" << "3" << Answer::Done << Outcome::Done;
    QTest::newRow("no free slot") << "new" << "" << Answer::NoFreeSlot << Outcome::NoFreeSlot;
    QTest::newRow("bar shown") << "show" << "" << Answer::Shown << Outcome::Shown;
    // Far longer than a line, and than what one read of the socket takes.
    QTest::newRow("a long text") << "new" << QString(300000, QChar(0x00e9)) << Answer::Done << Outcome::Done;
}

void TestSingleInstance::commandsReachTheRunningCopy()
{
    QFETCH(QString, word);
    QFETCH(QString, text);
    QFETCH(Answer, answer);
    QFETCH(Outcome, expected);
    SingleInstance first(data->path());
    QCOMPARE(claimAndWait(first), Outcome::First);
    int shows = 0;
    QList<Command> commands;
    first.answerRequests(
        [&] {
            ++shows;
            return true;
        },
        [&](const Command &command) {
            commands << command;
            return answer;
        });
    bool older = true;
    QCOMPARE(claimElsewhere(data->path(), 2000, Command{word, text}, &older), expected);
    QCOMPARE(commands.size(), 1);
    QVERIFY(commands[0] == (Command{word, text}));
    QCOMPARE(shows, 0);
    QVERIFY(!older);
    // A later copy of the old kind is answered as ever.
    QCOMPARE(claimElsewhere(data->path(), 2000), Outcome::Shown);
    QCOMPARE(shows, 1);
}

void TestSingleInstance::anOlderCopyShowsItsBarInstead_data()
{
    QTest::addColumn<QString>("copy");
    QTest::newRow("drops the command") << QStringLiteral("older");
    QTest::newRow("does not know the word") << QStringLiteral("word");
}

// A copy from before commands closes on one unanswered; a copy from before this word says it does
// not know it. Either way the later copy asks it to show its bar instead, and says it is older.
void TestSingleInstance::anOlderCopyShowsItsBarInstead()
{
    QFETCH(QString, copy);
    const QString path = SingleInstance(data->path()).serverPath();
    std::unique_ptr<testsupport::OtherCopy> older;
    std::unique_ptr<SingleInstance> first;
    int shows = 0;
    if (copy == QLatin1String("older")) {
        older = std::make_unique<testsupport::OtherCopy>(path, testsupport::OtherCopy::Older{});
        QVERIFY(older->isListening());
    } else {
        first = std::make_unique<SingleInstance>(data->path());
        QCOMPARE(claimAndWait(*first), Outcome::First);
        first->answerRequests(
            [&] {
                ++shows;
                return true;
            },
            [](const Command &) { return Answer::Unknown; });
    }
    bool wasOlder = false;
    QElapsedTimer t;
    t.start();
    QCOMPARE(claimElsewhere(data->path(), 2000, Command{"open", "3"}, &wasOlder), Outcome::Shown);
    QVERIFY(wasOlder);
    QVERIFY2(t.elapsed() < 1000, "waited for the deadline");
    if (older) {
        QCOMPARE(older->requests(), 2);
        QCOMPARE(older->showRequests(), 1);
    } else {
        QCOMPARE(shows, 1);
    }
}

// A copy serving as many callers as it takes turns the next one away unanswered, as an older copy
// does a command: the "show" asked instead tells the two apart, and the command goes again.
void TestSingleInstance::aBusyCopyIsNotTakenForAnOlderOne()
{
    SingleInstance first(data->path());
    QCOMPARE(claimAndWait(first), Outcome::First);
    int commands = 0;
    first.answerRequests([] { return true; },
                         [&](const Command &) {
                             ++commands;
                             return Answer::Done;
                         });
    // Callers that say nothing hold every place until they are dropped as idle.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < desktop::InstanceServer::MaxCallers; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(first.serverPath());
        QVERIFY(idle.back()->waitForConnected(1000));
    }
    QTRY_COMPARE(first.server()->callers(), desktop::InstanceServer::MaxCallers);
    bool older = true;
    QCOMPARE(claimElsewhere(data->path(), 2000, Command{"hide-notes", {}}, &older), Outcome::Done);
    QVERIFY(!older);
    QCOMPARE(commands, 1);
}

void TestSingleInstance::aCommandTooLongIsRefused()
{
    SingleInstance first(data->path());
    QCOMPARE(claimAndWait(first), Outcome::First);
    int commands = 0;
    first.answerRequests([] { return true; },
                         [&](const Command &) {
                             ++commands;
                             return Answer::Done;
                         });
    // A later copy does not send it at all.
    const QString tooLong(core::instanceprotocol::MaxCommandBytes, QLatin1Char('x'));
    QCOMPARE(claimElsewhere(data->path(), 2000, Command{"new", tooLong}), Outcome::TooLong);
    // Any other caller that says it sends more is answered at once, its body never read.
    QLocalSocket caller;
    caller.connectToServer(first.serverPath());
    QVERIFY(caller.waitForConnected(1000));
    caller.write("command " + QByteArray::number(core::instanceprotocol::MaxCommandBytes + 1) + "\nnew\n");
    QByteArray answer;
    QTRY_COMPARE(answer += caller.readAll(), QByteArray("too-long\n"));
    QTRY_COMPARE(caller.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(commands, 0);
}

void TestSingleInstance::aCommandCutShortIsDropped()
{
    SingleInstance first(data->path());
    QCOMPARE(claimAndWait(first), Outcome::First);
    int commands = 0;
    first.answerRequests([] { return true; },
                         [&](const Command &) {
                             ++commands;
                             return Answer::Done;
                         });
    QLocalSocket caller;
    caller.connectToServer(first.serverPath());
    QVERIFY(caller.waitForConnected(1000));
    caller.write("command 100\nnew\nonly a part");
    QVERIFY(caller.waitForBytesWritten(1000));
    QElapsedTimer t;
    t.start();
    QTRY_COMPARE(caller.state(), QLocalSocket::UnconnectedState);
    QVERIFY2(t.elapsed() >= desktop::InstanceServer::IdleCallerMs - 50, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(caller.readAll(), QByteArray());
    QCOMPARE(commands, 0);
    QCOMPARE(first.server()->callers(), 0);
}

void TestSingleInstance::badRequestsAreDropped_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("unknown word") << QByteArray("hello\n");
    QTest::newRow("upper case") << QByteArray("SHOW\n");
    QTest::newRow("CR LF") << QByteArray("show\r\n");
    QTest::newRow("longer than a request") << QByteArray(200, 'x');
    QTest::newRow("long line") << QByteArray(100, 'a') + "\n";
    QTest::newRow("binary") << QByteArray("\0\xff\n", 3);
}

void TestSingleInstance::badRequestsAreDropped()
{
    QFETCH(QByteArray, request);
    SingleInstance first(data->path());
    QCOMPARE(claimAndWait(first), Outcome::First);
    int calls = 0;
    first.answerRequests([&] {
        ++calls;
        return true;
    });

    QLocalSocket caller;
    caller.connectToServer(first.serverPath());
    QVERIFY(caller.waitForConnected(1000));
    caller.write(request);
    QTRY_COMPARE(caller.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(caller.readAll(), QByteArray());
    QCOMPARE(calls, 0);

    // The first copy still answers a proper request.
    QCOMPARE(claimElsewhere(data->path(), 2000), Outcome::Shown);
    QCOMPARE(calls, 1);
}

void TestSingleInstance::copyThatDoesNotAnswer_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("hangs") << QByteArray();
    QTest::newRow("answers nonsense") << QByteArray("yes\n");
    QTest::newRow("answers without end") << QByteArray(500, 's');
}

void TestSingleInstance::copyThatDoesNotAnswer()
{
    QFETCH(QByteArray, reply);
    const QString path = SingleInstance(data->path()).serverPath();
    testsupport::OtherCopy other(path, reply);
    QVERIFY(other.isListening());

    SingleInstance later(data->path());
    QElapsedTimer t;
    t.start();
    QCOMPARE(claimAndWait(later, 300), Outcome::NoAnswer);
    QVERIFY2(t.elapsed() < 3000, "gave up late");
    QVERIFY(!later.isListening());
    QTRY_COMPARE(other.requests(), 1);
    QVERIFY2(S_ISSOCK(modeOf(path)), "the other copy's socket stays");
}

void TestSingleInstance::lockHeldByALiveCopy()
{
    // Another copy is deciding (or hangs while deciding): never a second first copy.
    SingleInstance later(data->path());
    QLockFile deciding(later.lockPath());
    QVERIFY(deciding.tryLock());
    QCOMPARE(claimAndWait(later, 300), Outcome::NoAnswer);
    QVERIFY(!later.isListening());
}

void TestSingleInstance::waitingLeavesTheThreadFree_data()
{
    QTest::addColumn<QString>("waitingFor");
    QTest::newRow("a copy that hangs") << QStringLiteral("answer");
    QTest::newRow("a copy deciding") << QStringLiteral("deciding");
    QTest::newRow("a copy holding the folder, not listening") << QStringLiteral("folder");
}

void TestSingleInstance::waitingLeavesTheThreadFree()
{
    // The splash goes on drawing and taking clicks while a later copy waits.
    QFETCH(QString, waitingFor);
    SingleInstance later(data->path());
    std::unique_ptr<testsupport::OtherCopy> hanging;
    QLockFile deciding(later.lockPath());
    core::FolderLock folder(data->path());
    if (waitingFor == QLatin1String("answer"))
        hanging = std::make_unique<testsupport::OtherCopy>(later.serverPath(), QByteArray());
    else if (waitingFor == QLatin1String("deciding"))
        QVERIFY(deciding.tryLock());
    else
        QCOMPARE(folder.tryLock(), core::FolderLock::State::Taken);

    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    bool decided = false;
    auto outcome = Outcome::First;
    connect(&later, &SingleInstance::decided, [&](Outcome o) {
        decided = true;
        outcome = o;
    });
    QElapsedTimer t;
    t.start();
    later.claim(300);
    QVERIFY2(!decided, "decided before the wait");
    QTRY_VERIFY_WITH_TIMEOUT(decided, 3000);
    QCOMPARE(outcome, Outcome::NoAnswer);
    QVERIFY2(t.elapsed() >= 250, qPrintable(QString::number(t.elapsed())));
    // About one tick per 10 ms; a thread held by the claim sees none.
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    QVERIFY(!later.isListening());
}

void TestSingleInstance::leftoversOfAKilledCopy_data()
{
    QTest::addColumn<bool>("socket");
    QTest::addColumn<QString>("lock"); // what is under the lock's name
    QTest::newRow("socket") << true << QString();
    QTest::newRow("lock") << false << QStringLiteral("stale");
    QTest::newRow("both") << true << QStringLiteral("stale");
    // Never a copy's lock: nothing under that name keeps the next copy out, or holds it waiting.
    QTest::newRow("a socket under the lock's name") << false << QStringLiteral("socket");
    QTest::newRow("a pipe under the lock's name") << false << QStringLiteral("pipe");
    QTest::newRow("a folder under the lock's name") << false << QStringLiteral("folder");
    QTest::newRow("a dangling link under the lock's name") << false << QStringLiteral("dangling link");
}

void TestSingleInstance::leftoversOfAKilledCopy()
{
    QFETCH(bool, socket);
    QFETCH(QString, lock);
    SingleInstance next(data->path());
    if (socket)
        leaveDeadSocket(next.serverPath());
    const QByteArray lockName = QFile::encodeName(next.lockPath());
    if (lock == QLatin1String("stale")) {
        // The lock's first line is its holder's process id; no process has this one.
        QFile f(next.lockPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("999999999\nmemovane\n" + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() +
                '\n' + QSysInfo::bootUniqueId() + '\n');
    } else if (lock == QLatin1String("socket")) {
        leaveDeadSocket(next.lockPath());
    } else if (lock == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(lockName.constData(), 0600), 0);
    } else if (lock == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(next.lockPath()));
    } else if (lock == QLatin1String("dangling link")) {
        QVERIFY(QFile::link(runtime->path() + QStringLiteral("/nowhere"), next.lockPath()));
    }
    QCOMPARE(claimAndWait(next), Outcome::First);
    QVERIFY(next.isListening());
    next.answerRequests([] { return true; });
    QCOMPARE(claimElsewhere(data->path(), 2000), Outcome::Shown);
}

void TestSingleInstance::orderlyEndFreesTheName()
{
    QString path;
    {
        SingleInstance first(data->path());
        QCOMPARE(claimAndWait(first), Outcome::First);
        path = first.serverPath();
    }
    QVERIFY(!QFile::exists(path));
    SingleInstance next(data->path());
    QCOMPARE(claimAndWait(next), Outcome::First);
}

void TestSingleInstance::copiesStartingTogether()
{
    constexpr int Copies = 6;
    QSemaphore go;
    std::atomic<int> finished{0};
    std::atomic<bool> stop{false};
    Outcome outcomes[Copies];
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < Copies; ++i) {
        threads.emplace_back(QThread::create([&, i] {
            SingleInstance copy(data->path());
            go.acquire();
            outcomes[i] = claimAndWait(copy, 3000);
            ++finished;
            if (outcomes[i] != Outcome::First)
                return;
            copy.answerRequests([] { return true; });
            while (!stop)
                QTest::qWait(5);
        }));
        threads.back()->start();
    }
    go.release(Copies);
    QTRY_COMPARE_WITH_TIMEOUT(finished.load(), Copies, 20000);
    stop = true;
    for (auto &t : threads)
        t->wait();
    QCOMPARE(std::count(std::begin(outcomes), std::end(outcomes), Outcome::First), 1);
    QCOMPARE(std::count(std::begin(outcomes), std::end(outcomes), Outcome::Shown), Copies - 1);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
