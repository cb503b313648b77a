#include "core/ArchiveFile.h"
#include "core/AtomicFile.h"
#include "core/FileSwap.h"
#include "core/NoteSlots.h"

#include <QSignalSpy>

#include <QtTest>
#include <cstdio>
#include <QFileInfo>

namespace {
void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray get(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}
} // namespace

class TestFileSwap : public QObject {
    Q_OBJECT

private slots:
    void swap_data()
    {
        QTest::addColumn<QByteArray>("before"); // at the target; "<none>" for no file
        QTest::addColumn<int>("how");
        QTest::addColumn<QByteArray>("leftUnderTemporary");
#ifdef Q_OS_WIN
        QTest::newRow("a file there: replaced, as Windows swaps no names")
            << QByteArray("seen or not") << int(core::Swap::Replaced) << QByteArray("<none>");
#else
        QTest::newRow("a file there: the two swap") << QByteArray("seen or not") << int(core::Swap::Exchanged)
                                                    << QByteArray("seen or not");
#endif
        QTest::newRow("no file: the new one takes the name") << QByteArray("<none>") << int(core::Swap::Placed)
                                                              << QByteArray("<none>");
    }

    void swap()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, how);
        QFETCH(QByteArray, leftUnderTemporary);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("Memovane 3.txt"));
        const QString temporary = dir.filePath(QStringLiteral(".Memovane 3.txt.saving"));
        if (before != "<none>")
            put(target, before);
        put(temporary, "new");
        QCOMPARE(int(core::swapIntoPlace(QFile::encodeName(temporary), QFile::encodeName(target))), how);
        QCOMPARE(get(target), QByteArray("new"));
        QCOMPARE(get(temporary), leftUnderTemporary);
    }

    void failureLeavesBoth()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("Memovane 3.txt"));
        put(target, "old");
        const QByteArray missing = QFile::encodeName(dir.filePath(QStringLiteral(".none")));
        QCOMPARE(core::swapIntoPlace(missing, QFile::encodeName(target)), core::Swap::Failed);
        QCOMPARE(errno, ENOENT);
        QCOMPARE(get(target), QByteArray("old"));
    }

    // A version renamed into place after the save's last look and before its rename: the save
    // swaps it out and keeps it in the archive, as one that came earlier. A first save that finds
    // a file arrived meanwhile does the same.
    void saveKeepsAVersionThatArrivesMeanwhile_data()
    {
        QTest::addColumn<bool>("firstSave");
        QTest::newRow("over a note") << false;
        QTest::newRow("first save") << true;
    }

    void saveKeepsAVersionThatArrivesMeanwhile()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows cannot swap two names in one step: a save moves its file over the name");
#endif
        QFETCH(bool, firstSave);
        QTemporaryDir dir;
        const core::DataFolder folder(dir.path());
        const QString note = dir.filePath(QStringLiteral("Memovane 3.txt"));
        if (!firstSave)
            put(note, "0\r\n0\r\n0\r\n1200\r\n1200\r\nread here");
        NoteSlots notes(folder);
        notes.load();
        QSignalSpy archived(&notes, &NoteSlots::outsideVersionArchived);
        bool arrived = false;
        core::setWriteFaultHook([&](const QString &path, QString *) {
            if (path == note && !arrived) {
                arrived = true;
                put(dir.filePath(QStringLiteral(".syncthing.tmp")), "0\r\n0\r\n2\r\n1200\r\n1200\r\nfrom elsewhere");
                std::rename(QFile::encodeName(dir.filePath(QStringLiteral(".syncthing.tmp"))).constData(), QFile::encodeName(note).constData());
            }
            return true;
        });
        const core::FileResult result = notes.save(2, QStringLiteral("saved here"));
        core::setWriteFaultHook(nullptr);
        QVERIFY2(result, qPrintable(result.error));
        QCOMPARE(get(note), QByteArray("0\r\n0\r\n0\r\n1200\r\n1200\r\nsaved here"));
        QCOMPARE(archived.count(), 1);
        core::ShownNote shown;
        core::readArchiveFile(folder, 1, &shown);
        QCOMPARE(shown.text.value_or(QString()), QStringLiteral("from elsewhere\r\n"));
        QCOMPARE(shown.record.importance, 2.0);
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral(".Memovane 3.txt.saving"))));
        // The next save swaps out only what it saved itself: nothing more is archived.
        QVERIFY(notes.save(2, QStringLiteral("saved again")));
        QCOMPARE(archived.count(), 1);
        QVERIFY(!core::readArchiveFile(folder, 2, &shown).atEnd);
    }

    // An archive another machine's tool renamed into place while a deletion was written: its
    // records are merged in front, and the one written here stays.
    void archiveArrivingMeanwhileIsMerged()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows cannot swap two names in one step: a save moves its file over the name");
#endif
        QTemporaryDir dir;
        const core::DataFolder folder(dir.path());
        const QString archive = core::archiveFilePath(folder);
        const QByteArray old = core::formatRecord(QStringLiteral("old"), {0, 0, 0, 400, 400}, QStringLiteral("old"));
        const QByteArray theirs = core::formatRecord(QStringLiteral("theirs"), {0, 0, 0, 400, 400}, QStringLiteral("deleted there"));
        put(archive, old);
        bool arrived = false;
        core::setWriteFaultHook([&](const QString &path, QString *) {
            if (path == archive && !arrived) {
                arrived = true;
                put(dir.filePath(QStringLiteral(".syncthing.tmp")), theirs + old);
                std::rename(QFile::encodeName(dir.filePath(QStringLiteral(".syncthing.tmp"))).constData(), QFile::encodeName(archive).constData());
            }
            return true;
        });
        const QDateTime now(QDate(2026, 12, 25), QTime(6, 3, 35));
        const core::FileResult result = core::putInFront(folder, {0, 0, 0, 400, 400}, QStringLiteral("deleted here"), now);
        core::setWriteFaultHook(nullptr);
        QVERIFY2(result, qPrintable(result.error));
        const QByteArray mine = core::formatRecord(core::deletionLine(now), {0, 0, 0, 400, 400}, QStringLiteral("deleted here"));
        QCOMPARE(get(archive), theirs + mine + old);
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral(".Memovane Archive.txt.saving"))));
    }

    // What a save killed after its swap left under the temporary's name is judged at the next
    // start: the version the file holds now goes quietly, any other into the archive.
    void leftoverJudgedAtStart_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<bool>("archived");
        QTest::newRow("the file's own version") << QByteArray("0\r\n0\r\n0\r\n1200\r\n1200\r\nnow") << false;
        QTest::newRow("another version") << QByteArray("0\r\n0\r\n0\r\n1200\r\n1200\r\nbefore") << true;
    }

    void leftoverJudgedAtStart()
    {
        QFETCH(QByteArray, left);
        QFETCH(bool, archived);
        QTemporaryDir dir;
        const core::DataFolder folder(dir.path());
        put(dir.filePath(QStringLiteral("Memovane 3.txt")), "0\r\n0\r\n0\r\n1200\r\n1200\r\nnow");
        put(dir.filePath(QStringLiteral(".Memovane 3.txt.saving")), left);
        NoteSlots notes(folder);
        notes.load();
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral(".Memovane 3.txt.saving"))));
        QCOMPARE(QFileInfo::exists(core::archiveFilePath(folder)), archived);
        QCOMPARE(notes.savedText(2), QStringLiteral("now"));
    }
};

QTEST_GUILESS_MAIN(TestFileSwap)
#include "tst_fileswap.moc"
