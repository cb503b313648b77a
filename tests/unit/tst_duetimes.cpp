// The due times: their file read from damaged input, the rule that decides between two machines,
// a conflict copy merged, and each time coming once, also after a start, by a clock the test sets.
#include "core/due/DueFile.h"
#include "core/due/DueTimes.h"
#include "core/due/WallClockAlarm.h"
#include "core/sync/ConflictCopies.h"
#include "support/DataDir.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
const QString Due = QStringLiteral("Memovane Due.txt");

QDateTime utc(const char *text)
{
    QDateTime t = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
    t.setTimeSpec(Qt::UTC);
    return t;
}

core::DueEntry entry(const char *due, const char *setAt, const char *machine)
{
    return {due ? std::optional<QDateTime>(utc(due)) : std::nullopt, utc(setAt), QString::fromLatin1(machine)};
}

// A clock the test moves.
struct TestClock {
    QDateTime now = utc("2027-01-04T08:00:00");
    core::DueTimes::Clock clock()
    {
        return [this] { return now; };
    }
};
} // namespace

Q_DECLARE_METATYPE(core::DueEntry)

class TestDueTimes : public QObject {
    Q_OBJECT
private slots:
    void readsWhatItWrites();
    void damagedFile_data();
    void damagedFile();
    void laterSetWins_data();
    void laterSetWins();
    void conflictCopyMerged();
    void comesOnceWhileRunning();
    void missedWhileNotRunningComesOnceAtStart();
    void setAndClearWriteTheFile();
    void damagedFileSetAside();
    void unusableNameNeverWritten();
    void alarmRingsAtItsTime();
};

void TestDueTimes::readsWhatItWrites()
{
    core::DueEntries entries;
    entries[2] = entry("2027-01-04T08:30:00", "2027-01-04T07:12:45.120", "5f3a9c01");
    entries[19] = entry(nullptr, "2027-01-03T22:00:00.001", "00ab");
    const QByteArray bytes = core::formatDueFile(entries);
    QCOMPARE(bytes, QByteArray("3 2027-01-04T08:30:00Z 2027-01-04T07:12:45.120Z 5f3a9c01\r\n"
                               "20 none 2027-01-03T22:00:00.001Z 00ab\r\n"));
    const core::DueParse parsed = core::parseDueFile(bytes);
    QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
    QVERIFY(parsed.entries == entries);
    // As an editor on Linux may leave it, and with what a later build may add.
    const core::DueParse bare = core::parseDueFile("3 2027-01-04T08:30:00Z 2027-01-04T07:12:45.120Z 5f3a9c01 more\n");
    QVERIFY2(bare.error.isEmpty(), qPrintable(bare.error));
    QVERIFY(bare.entries[2] == entries[2]);
}

void TestDueTimes::damagedFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = "3 2027-01-04T08:30:00Z 2027-01-04T07:12:45.120Z 5f3a9c01\r\n";
    QTest::newRow("binary") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10);
    QTest::newRow("a NUL in a line") << QByteArray("3 2027-01-04T08:30:00Z\0 2027-01-04T07:12:45.120Z a\r\n", 52);
    QTest::newRow("Latin-1 text") << QByteArray("3 2027-01-04T08:30:00Z 2027-01-04T07:12:45.120Z m\xe9\r\n");
    QTest::newRow("three parts") << good + "4 2027-01-04T08:30:00Z 2027-01-04T07:12:45.120Z\r\n";
    QTest::newRow("note 0") << QByteArray("0 2027-01-04T08:30:00Z 2027-01-04T07:12:45.120Z a\r\n");
    QTest::newRow("note 21") << QByteArray("21 2027-01-04T08:30:00Z 2027-01-04T07:12:45.120Z a\r\n");
    QTest::newRow("note +3") << QByteArray("+3 2027-01-04T08:30:00Z 2027-01-04T07:12:45.120Z a\r\n");
    QTest::newRow("note 03") << QByteArray("03 2027-01-04T08:30:00Z 2027-01-04T07:12:45.120Z a\r\n");
    QTest::newRow("local time") << QByteArray("3 2027-01-04T08:30:00 2027-01-04T07:12:45.120Z a\r\n");
    QTest::newRow("an offset") << QByteArray("3 2027-01-04T08:30:00+01:00 2027-01-04T07:12:45.120Z a\r\n");
    QTest::newRow("30 February") << QByteArray("3 2027-02-30T08:30:00Z 2027-01-04T07:12:45.120Z a\r\n");
    QTest::newRow("25 o'clock") << QByteArray("3 2027-01-04T25:30:00Z 2027-01-04T07:12:45.120Z a\r\n");
    QTest::newRow("set without ms") << QByteArray("3 2027-01-04T08:30:00Z 2027-01-04T07:12:45Z a\r\n");
    QTest::newRow("a sign in a field") << QByteArray("3 2027-01-04T08:30:00Z 2027-01-04T07:12:-5.120Z a\r\n");
    QTest::newRow("two spaces") << QByteArray("3  2027-01-04T08:30:00Z 2027-01-04T07:12:45.120Z a\r\n");
    QTest::newRow("machine in capitals") << QByteArray("3 none 2027-01-04T07:12:45.120Z ABC\r\n");
    QTest::newRow("machine too long") << "3 none 2027-01-04T07:12:45.120Z " + QByteArray(33, 'a') + "\r\n";
    QTest::newRow("a note file") << QByteArray("0\r\n0\r\n0\r\n400\r\n400\r\ntext");
}

// Nothing of a damaged file is taken, not even its good lines: it is set aside whole.
void TestDueTimes::damagedFile()
{
    QFETCH(QByteArray, bytes);
    const core::DueParse parsed = core::parseDueFile(bytes);
    QVERIFY(!parsed.error.isEmpty());
    QVERIFY(parsed.entries == core::DueEntries{});
}

void TestDueTimes::laterSetWins_data()
{
    QTest::addColumn<core::DueEntry>("a");
    QTest::addColumn<core::DueEntry>("b");
    QTest::addColumn<bool>("aWins");
    QTest::newRow("set later") << entry("2027-01-05T09:00:00", "2027-01-04T07:00:00.002", "aaaa")
                               << entry("2027-01-06T09:00:00", "2027-01-04T07:00:00.001", "bbbb") << true;
    QTest::newRow("a clear set later beats a time") << entry(nullptr, "2027-01-04T07:00:00.002", "aaaa")
                                                    << entry("2027-01-06T09:00:00", "2027-01-04T07:00:00.001", "zzzz")
                                                    << true;
    QTest::newRow("a time set later beats a clear") << entry("2027-01-05T09:00:00", "2027-01-04T07:00:01.000", "aaaa")
                                                    << entry(nullptr, "2027-01-04T07:00:00.999", "zzzz") << true;
    QTest::newRow("same moment, greater machine") << entry("2027-01-05T09:00:00", "2027-01-04T07:00:00.000", "ab")
                                                  << entry("2027-01-06T09:00:00", "2027-01-04T07:00:00.000", "aa")
                                                  << true;
}

// The same winner whichever machine merges: a before b or b before a.
void TestDueTimes::laterSetWins()
{
    QFETCH(core::DueEntry, a);
    QFETCH(core::DueEntry, b);
    QFETCH(bool, aWins);
    QCOMPARE(core::dueWins(a, b), aWins);
    QCOMPARE(core::dueWins(b, a), !aWins);
    core::DueEntries x, y;
    x[4] = a;
    x[7] = b;
    y[4] = b;
    const core::DueEntries one = core::mergeDueEntries(x, y), other = core::mergeDueEntries(y, x);
    QVERIFY(one == other);
    QVERIFY(one[4] == (aWins ? a : b));
    QVERIFY(one[7] == b); // kept where only one side has it
}

// Both machines set note 3; the tool kept one file and left the other as a conflict copy. What is
// taken in is the same file both machines would write, and the copy goes.
void TestDueTimes::conflictCopyMerged()
{
    testsupport::DataDir dir;
    core::DueEntries here, there;
    here[2] = entry("2027-01-05T09:00:00", "2027-01-04T07:00:00.100", "aaaa");
    here[5] = entry("2027-01-05T10:00:00", "2027-01-04T07:00:00.000", "aaaa");
    there[2] = entry("2027-01-06T09:00:00", "2027-01-04T07:00:00.200", "bbbb");
    there[5] = entry(nullptr, "2027-01-03T07:00:00.000", "bbbb");
    const QString copy = QStringLiteral("Memovane Due.sync-conflict-20270104-070001-ABCDEFG.txt");
    dir.write(Due, core::formatDueFile(here));
    dir.write(copy, core::formatDueFile(there));
    core::ConflictCopies copies(dir.folder());
    const core::ConflictCopies::Outcome outcome = copies.takeIn();
    QVERIFY2(outcome.failures.isEmpty(), qPrintable(outcome.failures.join(u'\n')));
    QVERIFY(!dir.exists(copy));
    core::DueEntries expected;
    expected[2] = there[2];
    expected[5] = here[5];
    QCOMPARE(dir.read(Due), core::formatDueFile(expected));
    // A damaged copy is kept out of the tool's way, and the times stay as they were.
    dir.write(copy, "damaged\r\n");
    QCOMPARE(copies.takeIn().failures.size(), 1);
    QVERIFY(!dir.exists(copy));
    QCOMPARE(dir.read(Due), core::formatDueFile(expected));
}

void TestDueTimes::comesOnceWhileRunning()
{
    testsupport::DataDir dir;
    QTemporaryDir state;
    core::DueEntries entries;
    entries[2] = entry("2027-01-04T08:30:00", "2027-01-04T07:00:00.000", "aaaa");
    entries[6] = entry("2027-01-04T09:00:00", "2027-01-04T07:00:00.000", "aaaa");
    dir.write(Due, core::formatDueFile(entries));
    TestClock clock;
    core::DueTimes due(dir.folder(), core::DataFolder(state.path()), clock.clock());
    QSignalSpy came(&due, &core::DueTimes::cameDue);
    due.start();
    QCOMPARE(came.size(), 0);
    QCOMPARE(due.nextCheck(), std::optional(utc("2027-01-04T08:30:00")));
    // The clock set back, or the alarm early: nothing comes before its time.
    clock.now = utc("2027-01-04T08:29:59");
    due.check();
    QCOMPARE(came.size(), 0);
    clock.now = utc("2027-01-04T08:30:00");
    due.check();
    QCOMPARE(came.size(), 1);
    QCOMPARE(came.at(0).at(0).toInt(), 2);
    QVERIFY(due.isShownDue(2));
    QCOMPARE(due.nextCheck(), std::optional(utc("2027-01-04T09:00:00")));
    // A second ring (the clock set back past it and forward again) brings nothing twice.
    clock.now = utc("2027-01-04T08:00:00");
    due.check();
    clock.now = utc("2027-01-04T08:45:00");
    due.check();
    QCOMPARE(came.size(), 1);
    // A suspend over both remaining: each comes once at the wake.
    clock.now = utc("2027-01-05T00:00:00");
    due.check();
    due.check();
    QCOMPARE(came.size(), 2);
    QCOMPARE(came.at(1).at(0).toInt(), 6);
    QCOMPARE(due.nextCheck(), std::nullopt);
    due.seen(2);
    QVERIFY(!due.isShownDue(2));
    QCOMPARE(dir.read(Due), core::formatDueFile(entries)); // coming writes nothing there
}

void TestDueTimes::missedWhileNotRunningComesOnceAtStart()
{
    testsupport::DataDir dir;
    QTemporaryDir state;
    core::DueEntries entries;
    entries[0] = entry("2027-01-04T07:30:00", "2027-01-04T07:00:00.000", "aaaa");
    dir.write(Due, core::formatDueFile(entries));
    const QByteArray before = dir.read(Due);
    TestClock clock;
    {
        core::DueTimes due(dir.folder(), core::DataFolder(state.path()), clock.clock());
        QSignalSpy came(&due, &core::DueTimes::cameDue);
        due.start();
        QCOMPARE(came.size(), 1);
    }
    for (int start = 0; start < 2; ++start) {
        clock.now = clock.now.addSecs(60);
        core::DueTimes due(dir.folder(), core::DataFolder(state.path()), clock.clock());
        QSignalSpy came(&due, &core::DueTimes::cameDue);
        due.start();
        QCOMPARE(came.size(), 0);
        QCOMPARE(due.dueTime(0), std::optional(utc("2027-01-04T07:30:00"))); // only the user clears it
    }
    QCOMPARE(dir.read(Due), before);
    // Another machine's state folder has seen nothing: there it comes too.
    QTemporaryDir otherState;
    core::DueTimes elsewhere(dir.folder(), core::DataFolder(otherState.path()), clock.clock());
    QSignalSpy came(&elsewhere, &core::DueTimes::cameDue);
    elsewhere.start();
    QCOMPARE(came.size(), 1);
}

void TestDueTimes::setAndClearWriteTheFile()
{
    testsupport::DataDir dir;
    QTemporaryDir state;
    TestClock clock;
    core::DueTimes due(dir.folder(), core::DataFolder(state.path()), clock.clock());
    due.start();
    QSignalSpy came(&due, &core::DueTimes::cameDue);
    QVERIFY(due.setDue(4, utc("2027-01-04T12:00:00").toLocalTime()));
    const QByteArray id = due.machineId().toLatin1();
    QCOMPARE(dir.read(Due), "5 2027-01-04T12:00:00Z 2027-01-04T08:00:00.000Z " + id + "\r\n");
    // Another machine's time, set later than the clock here says it is now, came meanwhile: the
    // user's clear here still wins, and is kept as a clear.
    dir.write(Due, "5 2027-01-04T13:00:00Z 2027-01-04T09:00:00.000Z ffff\r\n"
                   "6 2027-01-04T14:00:00Z 2027-01-04T09:00:00.000Z ffff\r\n");
    QVERIFY(due.clearDue(4));
    QCOMPARE(dir.read(Due), "5 none 2027-01-04T09:00:00.001Z " + id + "\r\n" +
                                "6 2027-01-04T14:00:00Z 2027-01-04T09:00:00.000Z ffff\r\n");
    QCOMPARE(due.dueTime(4), std::nullopt);
    QCOMPARE(due.dueTime(5), std::optional(utc("2027-01-04T14:00:00")));
    clock.now = utc("2027-01-04T13:30:00");
    due.check();
    QCOMPARE(came.size(), 0);
}

void TestDueTimes::damagedFileSetAside()
{
    testsupport::DataDir dir;
    QTemporaryDir state;
    dir.write(Due, "this is no due file\r\n");
    TestClock clock;
    core::DueTimes due(dir.folder(), core::DataFolder(state.path()), clock.clock());
    QSignalSpy told(&due, &core::DueTimes::problem);
    due.start();
    QCOMPARE(told.size(), 1);
    const QString kept = QStringLiteral("%1/Memovane Due damaged.txt").arg(core::ConflictCopies::keptFolderName());
    QVERIFY2(told.at(0).at(1).toString().contains(QDir::toNativeSeparators(dir.file(kept))),
             qPrintable(told.at(0).at(1).toString()));
    QVERIFY(!dir.exists(Due));
    QCOMPARE(dir.read(kept), QByteArray("this is no due file\r\n"));
    QVERIFY(due.setDue(0, utc("2027-01-04T12:00:00")));
    QVERIFY(dir.read(Due).startsWith("1 2027-01-04T12:00:00Z "));
}

// Something under the name that is no due file is told, never read, never replaced.
void TestDueTimes::unusableNameNeverWritten()
{
    testsupport::DataDir dir;
    QTemporaryDir state;
    QVERIFY(QDir(dir.path()).mkdir(Due));
    TestClock clock;
    core::DueTimes due(dir.folder(), core::DataFolder(state.path()), clock.clock());
    QSignalSpy told(&due, &core::DueTimes::problem);
    due.start();
    QCOMPARE(told.size(), 1);
    QVERIFY(told.at(0).at(1).toString().contains(QDir::toNativeSeparators(dir.file(Due))));
    const core::FileResult set = due.setDue(0, utc("2027-01-04T12:00:00"));
    QVERIFY(!set);
    QVERIFY(set.error.contains(QDir::toNativeSeparators(dir.file(Due))));
    QVERIFY(QFileInfo(dir.file(Due)).isDir());
}

// The system's alarm itself, on the real clock: a moment past rings at once, a moment to come
// not before it, and one taken back not at all.
void TestDueTimes::alarmRingsAtItsTime()
{
    core::WallClockAlarm alarm;
    QVERIFY2(alarm.problem().isEmpty(), qPrintable(alarm.problem()));
    QSignalSpy rang(&alarm, &core::WallClockAlarm::rang);
    alarm.ringAt(QDateTime::currentDateTimeUtc().addSecs(-3600));
    QVERIFY(rang.wait(2000));
    const QDateTime soon = QDateTime::currentDateTimeUtc().addMSecs(300);
    alarm.ringAt(soon);
    QVERIFY(rang.wait(3000));
    QVERIFY(QDateTime::currentDateTimeUtc() >= soon);
    rang.clear();
    alarm.ringAt(QDateTime::currentDateTimeUtc().addMSecs(200));
    alarm.ringAt(std::nullopt);
    QVERIFY(!rang.wait(600));
}

QTEST_GUILESS_MAIN(TestDueTimes)
#include "tst_duetimes.moc"
