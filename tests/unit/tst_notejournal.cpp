// The journal of unsaved typing: what lands in the data folder, what a scan gives back, and that
// a damaged journal is reported and left alone.
#include "core/journal/JournalFile.h"
#include "core/notes/NoteFile.h"
#include "core/journal/NoteJournal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>

Q_DECLARE_METATYPE(core::NoteRecord)
using Edits = QList<core::JournalFile::Edit>;
Q_DECLARE_METATYPE(Edits)

namespace {
// A file that cannot be opened reads as empty, which lets the polling checks call this before the
// file exists.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because QVERIFY and QCOMPARE leave a function with a bare return when they fail.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A journal whose header is right for `body`, whatever the body holds.
QByteArray journalAround(int slot, const QByteArray &body)
{
    // Four lines come before the body: the title, the note number counted from 1, the body's size
    // in bytes and its SHA-1 in hex. For slot 2 and the nine bytes "0\r\n0\r\n3\r\n" the second
    // and third lines are 3 and 9.
    return "Memovane journal\r\n" + QByteArray::number(slot + 1) + "\r\n" + QByteArray::number(body.size()) + "\r\n" +
           QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex() + "\r\n" + body;
}

QStringList hiddenAndAll(const QString &folder)
{
    // Names starting with a dot count as hidden on Unix, so without QDir::Hidden the journals
    // would not be listed. Sorting by name lets the result be compared with a fixed list.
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
    void discardWinsOverAWriteInFlight_data();
    void discardWinsOverAWriteInFlight();
    void damagedJournalIsReportedAndKept_data();
    void damagedJournalIsReportedAndKept();
    void bodyMustBeANote_data();
    void bodyMustBeANote();
    void discardAllLeavesUntouchedJournals();
    void namesStayOutOfTheNoteFiles();
    void failedWriteIsReported();
    void editsReadBack_data();
    void editsReadBack();
    void tornOrDamagedEditsEndTheLog();
    void typingIsAppended();
    void journalOfAnyNoteReadsBack_data();
    void journalOfAnyNoteReadsBack();
    void beyondTheLimitNeitherWrittenNorRead();
};

void TestNoteJournal::updateReachesTheFolderWithoutWaiting()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(core::JournalFile::fileName(2));
    core::NoteJournal journal{core::DataFolder(dir.path())};
    const core::NoteRecord record{3, 1, 2, 100, -200};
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
    QTest::addColumn<core::NoteRecord>("record");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty text, note 1") << 0 << core::NoteRecord{} << QString();
    QTest::newRow("lines, note 20") << 19 << core::NoteRecord{7, 2, 3, -32768, 32767} << QStringLiteral("a\r\nb\r\n\r\n");
    QTest::newRow("Windows-1252 letters") << 4 << core::NoteRecord{1, 1, 1, 5, 5} << QStringLiteral("café €");
    // In Windows-1252 these bytes would read back as "é".
    QTest::newRow("looks like UTF-8 in Windows-1252") << 5 << core::NoteRecord{} << QStringLiteral("Ã©");
    QTest::newRow("beyond Windows-1252") << 6 << core::NoteRecord{} << QStringLiteral("Łódź, Київ 🙂");
    QTest::newRow("record-like text") << 7 << core::NoteRecord{} << QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6");
    QTest::newRow("40 KB") << 8 << core::NoteRecord{2, 0, 1, 10, 20} << QString(40000, QLatin1Char('x'));
}

void TestNoteJournal::scanGivesBackWhatWasTyped()
{
    QFETCH(int, slot);
    QFETCH(core::NoteRecord, record);
    QFETCH(QString, text);
    QTemporaryDir dir;
    {
        core::NoteJournal journal{core::DataFolder(dir.path())};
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
    core::NoteJournal journal{core::DataFolder(dir.path())};
    journal.update(0, {}, QStringLiteral("written"));
    journal.flushNow();
    QVERIFY(QFile::exists(dir.filePath(core::JournalFile::fileName(0))));
    journal.discard(0);
    QVERIFY(!QFile::exists(dir.filePath(core::JournalFile::fileName(0))));

    // A change still waiting for the timer, or queued for the worker, must not come back after it.
    journal.update(1, {}, QStringLiteral("pending"));
    journal.discard(1);
    journal.update(2, {}, QStringLiteral("queued"));
    QTest::qWait(core::NoteJournal::HandOffMs / 2);
    journal.discard(2);
    journal.flushNow();
    QTest::qWait(core::NoteJournal::HandOffMs * 2);
    QVERIFY(hiddenAndAll(dir.path()).isEmpty());

    // One left by an earlier run.
    writeFile(dir.filePath(core::JournalFile::fileName(3)), core::JournalFile::encode(3, {}, QStringLiteral("old")));
    journal.discard(3);
    QVERIFY(hiddenAndAll(dir.path()).isEmpty());
}

void TestNoteJournal::discardWinsOverAWriteInFlight_data()
{
    QTest::addColumn<int>("heldSlot");
    QTest::addColumn<int>("discardedSlot");
    QTest::addColumn<bool>("handedInTogether");
    // Note 1's version is written and held before its placing when it is discarded.
    QTest::newRow("its own version written, not placed") << 0 << 0 << true;
    // Note 2's version is held; note 1's waits behind it for the worker when it is discarded.
    QTest::newRow("waiting behind another note's version") << 1 << 0 << false;
    // Both were handed to the worker at once: note 2's is already the worker's, not yet written,
    // while note 1's is held.
    QTest::newRow("taken by the worker, not yet written") << 0 << 1 << true;
}

// A discard while the worker holds a version it has written but not yet placed: that version, or
// one the worker took or still waits for, never lands under the journal's name afterwards, and
// its loss is no failure to tell.
void TestNoteJournal::discardWinsOverAWriteInFlight()
{
    QFETCH(int, heldSlot);
    QFETCH(int, discardedSlot);
    QFETCH(bool, handedInTogether);
    QTemporaryDir dir;
    core::NoteJournal journal{core::DataFolder(dir.path())};
    QSignalSpy failed(&journal, &core::NoteJournal::writeFailed);
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::atomic<bool> holding = false;
    std::atomic<int> placings = 0;
    journal.setPlacingHook([&](int) {
        if (placings++ > 0)
            return; // only the first version is held
        holding = true;
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return release; });
    });
    const bool another = discardedSlot != heldSlot;
    journal.update(heldSlot, {}, QStringLiteral("held"));
    if (another && handedInTogether)
        journal.update(discardedSlot, {}, QStringLiteral("taken"));
    QTRY_VERIFY(holding);
    if (another && !handedInTogether) {
        journal.update(discardedSlot, {}, QStringLiteral("waiting"));
        // Handed to the worker's queue (the hand-off), the worker still held.
        QTest::qWait(core::NoteJournal::HandOffMs * 2);
        QCOMPARE(placings.load(), 1);
    }
    journal.discard(discardedSlot);
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    journal.flushNow();
    QCoreApplication::processEvents(); // what the worker told
    QVERIFY(!QFile::exists(dir.filePath(core::JournalFile::fileName(discardedSlot))));
    // The held version of another note still lands.
    QCOMPARE(QFile::exists(dir.filePath(core::JournalFile::fileName(heldSlot))), another);
    QCOMPARE(failed.count(), 0);
    QVERIFY(!journal.isAtRisk(discardedSlot));
}

void TestNoteJournal::damagedJournalIsReportedAndKept_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QString name = core::JournalFile::fileName(4);
    const QByteArray good = core::JournalFile::encode(4, {1, 2, 3, 4, 5}, QStringLiteral("typed text, café"));
    QTest::newRow("empty") << name << QByteArray() << "not a journal";
    // The title line takes 18 bytes, so 20 bytes end in the middle of the second line, after
    // "5\r".
    QTest::newRow("cut in the header") << name << good.left(20) << "cut short";
    qsizetype headerEnd = 0;
    // Steps over the four line ends of the header, so that headerEnd is the index of the first
    // body byte.
    for (int line = 0; line < 4; ++line)
        headerEnd = good.indexOf("\r\n", headerEnd) + 2;
    QTest::newRow("cut after the header") << name << good.left(headerEnd) << "cut short";
    QTest::newRow("last byte missing") << name << good.chopped(1) << "cut short";
    QByteArray flipped = good;
    // The final é takes two bytes in UTF-8, so the third byte from the end is the "f" of "café".
    // The length stays right, and only the checksum can tell.
    flipped[flipped.size() - 3] = 'X';
    QTest::newRow("a byte changed") << name << flipped << "checksum";
    // The content is sound but belongs to note 6 while the name says note 5. Restoring it would
    // put the text into the wrong note.
    QTest::newRow("another note's journal") << name << core::JournalFile::encode(5, {}, QStringLiteral("x")) << "note 6";
    QTest::newRow("not a journal") << name << QByteArray("0\r\n0\r\n0\r\n400\r\n400\r\nhello") << "not a journal";
    QByteArray badLength = good;
    // The z lands at the start of the length line, which is then no number. The record's last
    // value is 5 as well, so the body gets a z too, but the reason has to name the header.
    badLength.replace("\r\n5\r\n", "\r\n5\r\nz");
    QTest::newRow("header garbled") << name << badLength << "header";
    // Name and content agree on note 21, so only the check of the number's range can refuse it.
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
    // A sound journal beside the damaged one shows that a bad file does not stop the scan from
    // giving back the others.
    const QByteArray intact = core::JournalFile::encode(0, {}, QStringLiteral("intact"));
    writeFile(dir.filePath(core::JournalFile::fileName(0)), intact);

    const core::JournalFile::Scan scan = core::JournalFile::scan(core::DataFolder(dir.path()));
    QCOMPARE(scan.entries.size(), 1);
    QCOMPARE(scan.entries.first().text, QStringLiteral("intact"));
    QCOMPARE(scan.damaged.size(), 1);
    QCOMPARE(scan.damaged.first().fileName, name);
    QVERIFY2(scan.damaged.first().reason.contains(reason), qPrintable(scan.damaged.first().reason));
    // Scanning only reads: neither the damaged nor the intact file may be repaired, moved or
    // removed.
    QCOMPARE(readFile(dir.filePath(name)), bytes);
    QCOMPARE(readFile(dir.filePath(core::JournalFile::fileName(0))), intact);
}

// A sound header vouches only for the bytes, not for what they are: the body must be what the
// program writes, five whole numbers of 16 bits and the text in UTF-8.
void TestNoteJournal::bodyMustBeANote_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("restored");
    QTest::newRow("as written") << QByteArray("0\r\n1\r\n2\r\n-15\r\n400\r\ntext, caf\xc3\xa9") << true;
    QTest::newRow("as written, no text") << QByteArray("0\r\n1\r\n2\r\n-15\r\n400\r\n") << true;
    QTest::newRow("three record lines only") << QByteArray("0\r\n0\r\n3\r\n") << false;
    QTest::newRow("empty body") << QByteArray() << false;
    // Journals are read more strictly than note files. There a line's leading number is enough and
    // 99999 is held at 32767; here either one refuses the whole journal.
    QTest::newRow("a value that is no number") << QByteArray("0\r\n0\r\nx\r\n400\r\n400\r\ntext") << false;
    QTest::newRow("words after a value") << QByteArray("0 blue\r\n0\r\n0\r\n400\r\n400\r\ntext") << false;
    QTest::newRow("a value beyond 16 bits") << QByteArray("0\r\n0\r\n0\r\n99999\r\n400\r\ntext") << false;
    QTest::newRow("a leading zero") << QByteArray("0\r\n0\r\n0\r\n0400\r\n400\r\ntext") << false;
    QTest::newRow("LF line ends") << QByteArray("0\n0\n0\n400\n400\ntext") << false;
    QTest::newRow("text not UTF-8") << QByteArray("0\r\n0\r\n0\r\n400\r\n400\r\ncaf\xe9") << false;
}

void TestNoteJournal::bodyMustBeANote()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, restored);
    QTemporaryDir dir;
    // Length and checksum are right for any body, so a refusal can come only from the check of the
    // body itself.
    const QByteArray bytes = journalAround(2, body);
    writeFile(dir.filePath(core::JournalFile::fileName(2)), bytes);
    const core::JournalFile::Scan scan = core::JournalFile::scan(core::DataFolder(dir.path()));
    QCOMPARE(scan.entries.size(), restored ? 1 : 0);
    QCOMPARE(scan.damaged.size(), restored ? 0 : 1);
    if (restored) {
        const core::JournalFile::Entry &entry = scan.entries.first();
        // Formatting the entry again must give the same bytes. That holds only if each accepted
        // record has a single spelling, which is why "0400" is refused above.
        QCOMPARE(core::formatRecordLines(entry.record) + entry.text.toUtf8(), body);
    } else {
        QCOMPARE(scan.damaged.first().fileName, core::JournalFile::fileName(2));
        QCOMPARE(readFile(dir.filePath(core::JournalFile::fileName(2))), bytes);
    }
}

void TestNoteJournal::discardAllLeavesUntouchedJournals()
{
    QTemporaryDir dir;
    const QByteArray damaged("Memovane journal\r\n8\r\n");
    writeFile(dir.filePath(core::JournalFile::fileName(7)), damaged);
    writeFile(dir.filePath(core::JournalFile::fileName(9)), core::JournalFile::encode(9, {}, QStringLiteral("restored")));
    core::NoteJournal journal{core::DataFolder(dir.path())};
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
        core::NoteJournal journal{core::DataFolder(dir.path())};
        for (int slot = 0; slot < core::NoteCount; ++slot)
            journal.update(slot, {}, QStringLiteral("text"));
        journal.flushNow();
    }
    const QStringList all = hiddenAndAll(dir.path());
    QCOMPARE(all.size(), core::NoteCount);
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
    core::NoteJournal journal{core::DataFolder(missing)};
    QSignalSpy failed(&journal, &core::NoteJournal::writeFailed);
    journal.update(0, {}, QStringLiteral("a"));
    journal.flushNow();
    journal.update(0, {}, QStringLiteral("ab"));
    journal.flushNow();
    QTRY_COMPARE(failed.size(), 1); // the same failure is told once
    QVERIFY2(failed.first().first().toString().contains(QStringLiteral(".Memovane 1.journal")),
             qPrintable(failed.first().first().toString()));
}

void TestNoteJournal::editsReadBack_data()
{
    // Positions are the text box's: one character per line end, and its final line end counted.
    QTest::addColumn<QString>("text");
    // An edit is a position, the number of characters removed there and the text put in. Each
    // position refers to the text as the edits before it left it.
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typed at the end") << "abc" << Edits{{3, 0, "d"}, {4, 0, "ef"}} << "abcdef";
    QTest::newRow("erased") << "abc" << Edits{{2, 1, ""}, {0, 1, ""}} << "b";
    QTest::newRow("a line break typed") << "ab" << Edits{{1, 0, "\n"}} << "a\r\nb";
    // The box holds "one\ntwo\nthree". From position 2, five characters are "e", the line end and
    // "two"; with X in their place "onX\nthree" is left, and its line end reads back as CR LF.
    QTest::newRow("across lines") << "one\r\ntwo\r\nthree" << Edits{{2, 5, "X"}} << "onX\r\nthree";
    // The box counts "x", a line end, "y" and the final line end, four in all. The replacement
    // brings its own final end, which is not part of the note's text.
    QTest::newRow("everything replaced, the final end with it") << "x\r\ny" << Edits{{0, 4, "new\n"}} << "new";
    QTest::newRow("typed into an empty note") << "" << Edits{{0, 0, QStringLiteral("café 🥛")}} << QStringLiteral("café 🥛");
    // Step by step: "012345678a9", "0b12345678a9", "0b12345678a", then "45" at position 5 gives
    // way to "cd".
    QTest::newRow("far apart, back and forth") << "0123456789"
                                               << Edits{{9, 0, "a"}, {1, 0, "b"}, {11, 1, ""}, {5, 2, "cd"}} << "0b123cd678a";
    // After the first edit the text is "abcd", so position 9 does not exist. The edit after it
    // would fit, but is not applied either: positions mean nothing once an edit before them is
    // lost.
    QTest::newRow("a position past the end ends the log") << "abc" << Edits{{3, 0, "d"}, {9, 0, "x"}, {0, 0, "y"}} << "abcd";
}

void TestNoteJournal::editsReadBack()
{
    QFETCH(QString, text);
    QFETCH(Edits, edits);
    QFETCH(QString, expected);
    quint32 chain = 0;
    QByteArray bytes = core::JournalFile::encode(3, {1, 0, 0, 5, 5}, text, &chain);
    for (const core::JournalFile::Edit &e : edits) // one append each, as the worker does
        bytes += core::JournalFile::encodeEdits({e}, &chain);
    QString reason;
    const std::optional<core::JournalFile::Entry> entry = core::JournalFile::decode(3, bytes, &reason);
    QVERIFY2(entry, qPrintable(reason));
    QCOMPARE(entry->text, expected);
    QCOMPARE(entry->record, (core::NoteRecord{1, 0, 0, 5, 5}));
}

// A kill while appending leaves a torn edit; a disk that garbles one leaves a checksum that does
// not match. Either ends what is read back, and what came before it stands.
void TestNoteJournal::tornOrDamagedEditsEndTheLog()
{
    quint32 chain = 0;
    const QByteArray base = core::JournalFile::encode(0, {}, QStringLiteral("base"), &chain);
    const Edits edits{{4, 0, " one"}, {8, 0, " two"}, {12, 0, " three"}};
    const QStringList after{QStringLiteral("base"), QStringLiteral("base one"), QStringLiteral("base one two"),
                            QStringLiteral("base one two three")};
    // ends[i] is the file's size with i complete edits, and after[i] is the text that belongs to
    // it.
    QList<qsizetype> ends{base.size()};
    QByteArray bytes = base;
    for (const core::JournalFile::Edit &e : edits) {
        bytes += core::JournalFile::encodeEdits({e}, &chain);
        ends << bytes.size();
    }
    for (qsizetype cut = base.size(); cut <= bytes.size(); ++cut) {
        // Finds the last end that is not beyond the cut. A cut exactly at ends[1] gives 1, and one
        // byte less gives 0, since the first edit is then torn.
        const qsizetype whole = std::upper_bound(ends.begin(), ends.end(), cut) - ends.begin() - 1;
        const std::optional<core::JournalFile::Entry> entry = core::JournalFile::decode(0, bytes.left(cut), nullptr);
        QVERIFY2(entry, qPrintable(QString::number(cut)));
        QCOMPARE(entry->text, after[whole]);
    }
    // Goes through each byte of the second edit, whatever that byte is for. The third edit is
    // intact but follows a damaged one, so the result stays at the text after the first.
    for (qsizetype at = ends[1]; at < ends[2]; ++at) {
        QByteArray damaged = bytes;
        damaged[at] = damaged[at] ^ 0x20;
        QCOMPARE(core::JournalFile::decode(0, damaged, nullptr)->text, after[1]);
    }
    // Edits chained from another journal's checksum are not this journal's.
    quint32 otherChain = 0;
    core::JournalFile::encode(0, {}, QStringLiteral("other"), &otherChain);
    // The edits would fit "base" by position, the first starting at 4, so only the chain value can
    // turn them away.
    QCOMPARE(core::JournalFile::decode(0, base + core::JournalFile::encodeEdits(edits, &otherChain), nullptr)->text,
             QStringLiteral("base"));
}

// Edits go onto the end of the journal already there; a record that changed writes it anew.
void TestNoteJournal::typingIsAppended()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(core::JournalFile::fileName(1));
    const auto inode = [&] {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
    };
    core::NoteJournal journal{core::DataFolder(dir.path())};
    const auto decoded = [&] { return core::JournalFile::decode(1, readFile(path), nullptr).value_or(core::JournalFile::Entry{}).text; };
    QString text = QStringLiteral("a long note");
    const auto source = [&] { return text; };
    journal.update(1, {}, source);
    QTRY_COMPARE_WITH_TIMEOUT(decoded(), text, 2000);
    const auto first = inode();
    const qsizetype written = readFile(path).size();

    text += QStringLiteral("!?");
    journal.edit(1, {}, {{11, 0, "!"}, {12, 0, "?"}}, source);
    QTRY_COMPARE_WITH_TIMEOUT(decoded(), text, 2000);
    QCOMPARE(inode(), first);
    QVERIFY(readFile(path).size() < written + 40);

    journal.edit(1, {2, 0, 0, 0, 0}, {}, source);
    QTRY_COMPARE_WITH_TIMEOUT(core::JournalFile::decode(1, readFile(path), nullptr).value_or(core::JournalFile::Entry{}).record.color,
                              qint16(2), 2000);
    QVERIFY(inode() != first);
    QCOMPARE(decoded(), text);
    journal.discardAll();
}

// A note of 33 MiB of accented letters is well within what a note file holds (one byte each in
// Windows-1252), but its journal, in UTF-8, holds two bytes each: what the writer writes, whole or
// by edits appended to it, the reader takes back after a crash.
void TestNoteJournal::journalOfAnyNoteReadsBack_data()
{
    QTest::addColumn<bool>("appended");
    QTest::newRow("written whole") << false;
    QTest::newRow("edits appended past 64 MiB") << true;
}

void TestNoteJournal::journalOfAnyNoteReadsBack()
{
    QFETCH(bool, appended);
    QTemporaryDir dir;
    const core::NoteRecord record = core::NoteRecord::defaultFor(1);
    const QString text(33 * 1024 * 1024 - (appended ? 2 * 1024 * 1024 : 0), QChar(0xE9));
    QVERIFY(core::formatNoteFile(record, text).size() <= core::DataFileLimit);
    const QString more(appended ? 2 * 1024 * 1024 : 0, QChar(0xE8));
    {
        core::NoteJournal journal{core::DataFolder(dir.path())};
        journal.update(1, record, text);
        journal.flushNow();
        if (appended) {
            journal.edit(1, record, {{int(text.size()), 0, more}}, [&] { return text + more; });
            journal.flushNow();
        }
    }
    QVERIFY(QFileInfo(QDir(dir.path()).filePath(core::JournalFile::fileName(1))).size() > core::DataFileLimit);
    const core::JournalFile::Scan scan = core::JournalFile::scan(core::DataFolder(dir.path()));
    QVERIFY2(scan.damaged.isEmpty(), qPrintable(scan.damaged.value(0).reason));
    QCOMPARE(scan.entries.size(), 1);
    QVERIFY(scan.entries[0].text == text + more);
}

// One limit on both sides: a version beyond it is refused as it is written, and a file beyond it
// under the journal's name is never read.
void TestNoteJournal::beyondTheLimitNeitherWrittenNorRead()
{
    QTemporaryDir dir;
    const core::DataFolder folder(dir.path());
    core::JournalFile file(folder, 1);
    QVERIFY(!file.write(QByteArray(core::JournalFile::Limit + 1, 'x')));
    QVERIFY(hiddenAndAll(dir.path()).isEmpty());

    QFile large(folder.filePath(core::JournalFile::fileName(1)));
    QVERIFY(large.open(QIODevice::WriteOnly));
    QVERIFY(large.resize(core::JournalFile::Limit + 1)); // sparse: nothing is written
    large.close();
    const core::JournalFile::Scan scan = core::JournalFile::scan(folder);
    QCOMPARE(scan.entries.size(), 0);
    QCOMPARE(scan.damaged.size(), 1);
}

// Makes a QCoreApplication without a GUI, which provides the event loop that the journal's timer
// and the waiting macros rely on.
QTEST_GUILESS_MAIN(TestNoteJournal)
#include "tst_notejournal.moc"
