// The journal of unsaved typing: what lands in the data folder, what a scan gives back, and that
// a damaged journal is reported and left alone.
#include "core/JournalFile.h"
#include "core/NoteJournal.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

Q_DECLARE_METATYPE(NoteRecord)

namespace {
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList hiddenAndAll(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}
} // namespace

class TestNoteJournal : public QObject {
    Q_OBJECT
private slots:
    void updateReachesTheFolderWithoutWaiting();
    void scanGivesBackWhatWasTyped_data();
    void scanGivesBackWhatWasTyped();
    void discardRemovesTheJournal();
    void damagedJournalIsReportedAndKept_data();
    void damagedJournalIsReportedAndKept();
    void discardAllLeavesUntouchedJournals();
    void namesStayOutOfTheNoteFiles();
    void failedWriteIsReported();
};

void TestNoteJournal::updateReachesTheFolderWithoutWaiting()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(core::JournalFile::fileName(2));
    NoteJournal journal{core::DataFolder(dir.path())};
    const NoteRecord record{3, 1, 2, 100, -200};
    journal.update(2, record, QStringLiteral("first"));
    // The caller's thread hands over from a timer, never from update() itself.
    QVERIFY(!QFile::exists(path));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 2000);
    QCOMPARE(readFile(path), core::JournalFile::encode(2, record, QStringLiteral("first")));

    journal.update(2, record, QStringLiteral("firs"));
    journal.update(2, {3, 1, 2, 101, -200}, QStringLiteral("first line\r\nsecond"));
    const QByteArray latest = core::JournalFile::encode(2, {3, 1, 2, 101, -200}, QStringLiteral("first line\r\nsecond"));
    QTRY_COMPARE_WITH_TIMEOUT(readFile(path), latest, 2000);
    QCOMPARE(hiddenAndAll(dir.path()), QStringList{core::JournalFile::fileName(2)});
}

void TestNoteJournal::scanGivesBackWhatWasTyped_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<NoteRecord>("record");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty text, note 1") << 0 << NoteRecord{} << QString();
    QTest::newRow("lines, note 20") << 19 << NoteRecord{7, 2, 3, -32768, 32767} << QStringLiteral("a\r\nb\r\n\r\n");
    QTest::newRow("Windows-1252 letters") << 4 << NoteRecord{1, 1, 1, 5, 5} << QStringLiteral("café €");
    // In Windows-1252 these bytes would read back as "é".
    QTest::newRow("looks like UTF-8 in Windows-1252") << 5 << NoteRecord{} << QStringLiteral("Ã©");
    QTest::newRow("beyond Windows-1252") << 6 << NoteRecord{} << QStringLiteral("Łódź, Київ 🙂");
    QTest::newRow("record-like text") << 7 << NoteRecord{} << QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6");
    QTest::newRow("40 KB") << 8 << NoteRecord{2, 0, 1, 10, 20} << QString(40000, QLatin1Char('x'));
}

void TestNoteJournal::scanGivesBackWhatWasTyped()
{
    QFETCH(int, slot);
    QFETCH(NoteRecord, record);
    QFETCH(QString, text);
    QTemporaryDir dir;
    {
        NoteJournal journal{core::DataFolder(dir.path())};
        journal.update(slot, record, text);
        journal.update(1, {1, 2, 3, 4, 5}, QStringLiteral("another note"));
        journal.flushNow();
    }
    const core::JournalFile::Scan scan = core::JournalFile::scan(core::DataFolder(dir.path()));
    QVERIFY(scan.damaged.isEmpty());
    QCOMPARE(scan.entries.size(), slot == 1 ? 1 : 2);
    const auto entry = *std::find_if(scan.entries.cbegin(), scan.entries.cend(),
                                     [&](const core::JournalFile::Entry &e) { return e.slot == slot; });
    QCOMPARE(entry.slot, slot);
    QCOMPARE(entry.record, record);
    QCOMPARE(entry.text, text);
}

void TestNoteJournal::discardRemovesTheJournal()
{
    QTemporaryDir dir;
    NoteJournal journal{core::DataFolder(dir.path())};
    journal.update(0, {}, QStringLiteral("written"));
    journal.flushNow();
    QVERIFY(QFile::exists(dir.filePath(core::JournalFile::fileName(0))));
    journal.discard(0);
    QVERIFY(!QFile::exists(dir.filePath(core::JournalFile::fileName(0))));

    // A change still waiting for the timer, or queued for the worker, must not come back after it.
    journal.update(1, {}, QStringLiteral("pending"));
    journal.discard(1);
    journal.update(2, {}, QStringLiteral("queued"));
    QTest::qWait(NoteJournal::HandOffMs / 2);
    journal.discard(2);
    journal.flushNow();
    QTest::qWait(NoteJournal::HandOffMs * 2);
    QVERIFY(hiddenAndAll(dir.path()).isEmpty());

    // One left by an earlier run.
    writeFile(dir.filePath(core::JournalFile::fileName(3)), core::JournalFile::encode(3, {}, QStringLiteral("old")));
    journal.discard(3);
    QVERIFY(hiddenAndAll(dir.path()).isEmpty());
}

void TestNoteJournal::damagedJournalIsReportedAndKept_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QString name = core::JournalFile::fileName(4);
    const QByteArray good = core::JournalFile::encode(4, {1, 2, 3, 4, 5}, QStringLiteral("typed text, café"));
    QTest::newRow("empty") << name << QByteArray() << "not a journal";
    QTest::newRow("cut in the header") << name << good.left(20) << "cut short";
    qsizetype headerEnd = 0;
    for (int line = 0; line < 4; ++line)
        headerEnd = good.indexOf("\r\n", headerEnd) + 2;
    QTest::newRow("cut after the header") << name << good.left(headerEnd) << "cut short";
    QTest::newRow("last byte missing") << name << good.chopped(1) << "cut short";
    QTest::newRow("bytes after the end") << name << good + "x" << "after its end";
    QByteArray flipped = good;
    flipped[flipped.size() - 3] = 'X';
    QTest::newRow("a byte changed") << name << flipped << "checksum";
    QTest::newRow("another note's journal") << name << core::JournalFile::encode(5, {}, QStringLiteral("x")) << "note 6";
    QTest::newRow("not a journal") << name << QByteArray("0\r\n0\r\n0\r\n400\r\n400\r\nhello") << "not a journal";
    QByteArray badLength = good;
    badLength.replace("\r\n5\r\n", "\r\n5\r\nz");
    QTest::newRow("header garbled") << name << badLength << "header";
    QTest::newRow("no such note") << QStringLiteral(".Memovane 21.journal") << core::JournalFile::encode(20, {}, QStringLiteral("x"))
                                  << "number";
}

void TestNoteJournal::damagedJournalIsReportedAndKept()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    writeFile(dir.filePath(name), bytes);
    const QByteArray intact = core::JournalFile::encode(0, {}, QStringLiteral("intact"));
    writeFile(dir.filePath(core::JournalFile::fileName(0)), intact);

    const core::JournalFile::Scan scan = core::JournalFile::scan(core::DataFolder(dir.path()));
    QCOMPARE(scan.entries.size(), 1);
    QCOMPARE(scan.entries.first().text, QStringLiteral("intact"));
    QCOMPARE(scan.damaged.size(), 1);
    QCOMPARE(scan.damaged.first().fileName, name);
    QVERIFY2(scan.damaged.first().reason.contains(reason), qPrintable(scan.damaged.first().reason));
    QCOMPARE(readFile(dir.filePath(name)), bytes);
    QCOMPARE(readFile(dir.filePath(core::JournalFile::fileName(0))), intact);
}

void TestNoteJournal::discardAllLeavesUntouchedJournals()
{
    QTemporaryDir dir;
    const QByteArray damaged("Memovane journal\r\n8\r\n");
    writeFile(dir.filePath(core::JournalFile::fileName(7)), damaged);
    writeFile(dir.filePath(core::JournalFile::fileName(9)), core::JournalFile::encode(9, {}, QStringLiteral("restored")));
    NoteJournal journal{core::DataFolder(dir.path())};
    journal.update(0, {}, QStringLiteral("one"));
    journal.update(9, {}, QStringLiteral("restored, then typed in"));
    journal.flushNow();
    journal.update(0, {}, QStringLiteral("one more")); // still pending at the end
    journal.discardAll();
    journal.flushNow();
    QCOMPARE(hiddenAndAll(dir.path()), QStringList{core::JournalFile::fileName(7)});
    QCOMPARE(readFile(dir.filePath(core::JournalFile::fileName(7))), damaged);
}

void TestNoteJournal::namesStayOutOfTheNoteFiles()
{
    QTemporaryDir dir;
    {
        NoteJournal journal{core::DataFolder(dir.path())};
        for (int slot = 0; slot < NoteCount; ++slot)
            journal.update(slot, {}, QStringLiteral("text"));
        journal.flushNow();
    }
    const QStringList all = hiddenAndAll(dir.path());
    QCOMPARE(all.size(), NoteCount);
    QCOMPARE(core::JournalFile::fileName(2), QStringLiteral(".Memovane 3.journal"));
    const QStringList notes = QDir(dir.path()).entryList({QStringLiteral("Memovane *.txt")},
                                                         QDir::Files | QDir::Hidden | QDir::System);
    QVERIFY2(notes.isEmpty(), qPrintable(notes.join(u", ")));
    for (const QString &name : all)
        QVERIFY2(name.startsWith(QLatin1Char('.')), qPrintable(name)); // hidden where dot names are
}

void TestNoteJournal::failedWriteIsReported()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("gone"));
    NoteJournal journal{core::DataFolder(missing)};
    QSignalSpy failed(&journal, &NoteJournal::writeFailed);
    journal.update(0, {}, QStringLiteral("a"));
    journal.flushNow();
    journal.update(0, {}, QStringLiteral("ab"));
    journal.flushNow();
    QTRY_COMPARE(failed.size(), 1); // the same failure is told once
    QVERIFY2(failed.first().first().toString().contains(QStringLiteral(".Memovane 1.journal")),
             qPrintable(failed.first().first().toString()));
}

QTEST_GUILESS_MAIN(TestNoteJournal)
#include "tst_notejournal.moc"
