#include "core/archive/ArchiveFile.h"
#include "core/files/AtomicFile.h"
#include "core/files/FileSwap.h"
#include "core/notes/NoteSlots.h"
#include "core/sync/ConflictCopies.h"
#include "core/sync/FolderWatcher.h"

#include <QSignalSpy>

#include <QtTest>
#include <cstdio>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
// A failed check in here returns from this helper only: the test is marked as failed but goes on.
// An existing file is written over in place and stays the same file, unlike with arrive().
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

// The archive's records, newest first, each as its importance and text.
QStringList archivedNotes(const core::DataFolder &folder)
{
    QStringList notes;
    // Records are numbered from 1, and the end is known only from the outcome. No file or a read
    // error stops before anything is added; atEnd comes with the last record, so it is looked at
    // after that one is added. Without an archive the list is empty.
    for (int n = 1;; ++n) {
        core::ShownNote shown;
        const core::ReadOutcome outcome = core::readArchiveFile(folder, n, &shown);
        if (outcome.noFile || outcome.readError)
            break;
        notes << QString::number(shown.record.importance) + QLatin1Char(' ') + shown.text.value_or(QString());
        if (outcome.atEnd)
            break;
    }
    return notes;
}

// As a sync tool puts a version it received in place: written beside, then renamed over the name.
void arrive(const QString &path, const QByteArray &bytes)
{
    // In the same folder as the target, so the rename stays within one file system and takes the
    // name in a single step.
    const QString received = QFileInfo(path).dir().filePath(QStringLiteral(".syncthing.tmp"));
    put(received, bytes);
#ifdef Q_OS_WIN
    // std::rename() on Windows does not go over an existing file; MoveFileExW does with this flag.
    QVERIFY(::MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(received).utf16()),
                          reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()), MOVEFILE_REPLACE_EXISTING));
#else
    QCOMPARE(std::rename(QFile::encodeName(received).constData(), QFile::encodeName(path).constData()), 0);
#endif
}
} // namespace

class TestFileSwap : public QObject {
    Q_OBJECT

private slots:
    void swap_data()
    {
        QTest::addColumn<QByteArray>("before"); // at the target; "<none>" for no file
        QTest::addColumn<int>("how");
        // What the temporary's name holds after the swap: the old file where the names were
        // exchanged, nothing where the new file simply moved.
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
        // Without this file the target's name is free, and the expected result is Placed.
        if (before != "<none>")
            put(target, before);
        put(temporary, "new");
        // The data table carries the result as an int, so the comparison is between ints too.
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
        // Checked ahead of get(), whose file calls could overwrite errno.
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
        core::NoteSlots notes(folder);
        notes.load();
        bool arrived = false;
        core::setWriteFaultHook([&](const QString &path, QString *) {
            if (path == note && !arrived) {
                arrived = true;
                put(dir.filePath(QStringLiteral(".syncthing.tmp")), "0\r\n0\r\n2\r\n1200\r\n1200\r\nfrom elsewhere");
                std::rename(QFile::encodeName(dir.filePath(QStringLiteral(".syncthing.tmp"))).constData(), QFile::encodeName(note).constData());
            }
            return true;
        });
        const core::NoteWriteResult result = notes.save(2, QStringLiteral("saved here"));
        core::setWriteFaultHook(nullptr);
        QVERIFY2(result, qPrintable(result.error));
        QCOMPARE(get(note), QByteArray("0\r\n0\r\n0\r\n1200\r\n1200\r\nsaved here"));
        QVERIFY(result.otherVersionArchived);
        core::ShownNote shown;
        core::readArchiveFile(folder, 1, &shown);
        QCOMPARE(shown.text.value_or(QString()), QStringLiteral("from elsewhere\r\n"));
        QCOMPARE(shown.record.importance, 2.0);
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral(".Memovane 3.txt.saving"))));
        // The next save swaps out only what it saved itself: nothing more is archived.
        const core::NoteWriteResult again = notes.save(2, QStringLiteral("saved again"));
        QVERIFY(again);
        QVERIFY(!again.otherVersionArchived);
        QVERIFY(!core::readArchiveFile(folder, 2, &shown).atEnd);
    }

    // A version renamed into place after a delete's (or an empty save's) last look and before its
    // removal: the removal moves it aside, keeps it in the archive, and the note is gone. The
    // version last read goes quietly; with the archive full, what came in stays hidden.
    void removalKeepsAVersionThatArrivesMeanwhile_data()
    {
        QTest::addColumn<bool>("emptySave"); // else the note is deleted with its text shown
        QTest::addColumn<bool>("arrives");
        QTest::addColumn<bool>("archiveFull");
        QTest::newRow("delete") << false << true << false;
        QTest::newRow("empty save") << true << true << false;
        QTest::newRow("delete, nothing arrives") << false << false << false;
        QTest::newRow("empty save, nothing arrives") << true << false << false;
        QTest::newRow("empty save, the archive full") << true << true << true;
    }

    void removalKeepsAVersionThatArrivesMeanwhile()
    {
        QFETCH(bool, emptySave);
        QFETCH(bool, arrives);
        QFETCH(bool, archiveFull);
        QTemporaryDir dir;
        const core::DataFolder folder(dir.path());
        const QString note = dir.filePath(QStringLiteral("Memovane 3.txt"));
        const QString temporary = dir.filePath(QStringLiteral(".Memovane 3.txt.saving"));
        const QByteArray theirs("0\r\n0\r\n2\r\n1200\r\n1200\r\nfrom elsewhere");
        put(note, "0\r\n0\r\n0\r\n1200\r\n1200\r\nread here");
        core::NoteSlots notes(folder);
        notes.load();
        int looks = 0;
        core::setWriteFaultHook([&](const QString &path, QString *reason) {
            if (path == note && looks++ == 0 && arrives)
                arrive(note, theirs);
            if (path == core::archiveFilePath(folder) && archiveFull) {
                *reason = QStringLiteral("No space left on device");
                return false;
            }
            return true;
        });
        const core::NoteWriteResult result = emptySave ? notes.save(2, QString()) : notes.deleteNote(2, QStringLiteral("read here"));
        core::setWriteFaultHook(nullptr);
        QCOMPARE(looks, 1);
        QCOMPARE(get(note), QByteArray("<none>"));
        if (archiveFull) {
            QVERIFY(!result);
            QVERIFY2(result.error.contains(QStringLiteral(".Memovane 3.txt.saving")), qPrintable(result.error));
            QVERIFY2(result.error.contains(QStringLiteral("No space left on device")), qPrintable(result.error));
            QCOMPARE(get(temporary), theirs);
            QVERIFY(!result.otherVersionArchived);
            QVERIFY(!QFileInfo::exists(core::archiveFilePath(folder)));
            // With room again, the next removal takes care of it first.
            const core::NoteWriteResult again = notes.save(2, QString());
            QVERIFY(again);
            QVERIFY(again.otherVersionArchived);
            QVERIFY(!QFileInfo::exists(temporary));
            return;
        }
        QVERIFY2(result, qPrintable(result.error));
        QVERIFY(!QFileInfo::exists(temporary));
        QCOMPARE(result.otherVersionArchived, arrives);
        QStringList expected;
        if (arrives)
            expected << QStringLiteral("2 from elsewhere\r\n");
        if (!emptySave)
            expected << QStringLiteral("0 read here\r\n");
        QCOMPARE(archivedNotes(folder), expected);
        QVERIFY(!notes.hasNote(2));
    }

    // What a delete killed between its swap and the merge left under the archive's temporary's name,
    // beside an archive grown past 64 MiB, is taken care of by the next delete: the archive's own
    // older version (all of it in the archive) goes, and one another machine sent is merged in
    // front; neither is refused for its size, nor dropped because the archive is too large to read
    // whole.
    void archiveLeftoverOfAnySize_data()
    {
        QTest::addColumn<bool>("ownOlder"); // else another machine's version
        QTest::newRow("its own older version, over 64 MiB") << true;
        QTest::newRow("another machine's, beside an archive over 64 MiB") << false;
    }

    void archiveLeftoverOfAnySize()
    {
        QFETCH(bool, ownOlder);
        QTemporaryDir dir;
        const core::DataFolder folder(dir.path());
        const QString archive = core::archiveFilePath(folder);
        const core::NoteRecord record{0, 0, 0, 400, 400};
        const QByteArray large = core::formatRecord(QStringLiteral("old"), record, QString(1 << 20, QLatin1Char('x'))).repeated(65);
        const QByteArray mine = core::formatRecord(QStringLiteral("mine"), record, QStringLiteral("deleted here before"));
        const QByteArray theirs = core::formatRecord(QStringLiteral("theirs"), record, QStringLiteral("deleted there"));
        put(archive, ownOlder ? mine + large : large);
        put(core::temporaryFor(archive), ownOlder ? large : theirs);

        const QDateTime now(QDate(2027, 1, 4), QTime(5, 0, 0));
        const core::FileResult result = core::putInFront(folder, record, QStringLiteral("deleted here"), now);
        QVERIFY2(result, qPrintable(result.error));
        const QByteArray added = core::formatRecord(core::deletionLine(now), record, QStringLiteral("deleted here"));
        QVERIFY(get(archive) == added + (ownOlder ? mine : theirs) + large);
        QVERIFY(!QFileInfo::exists(core::temporaryFor(archive)));
    }

    // A save takes in a change from outside that the watch has not told yet as one of its own
    // steps: the watch tells nothing from within the save, and the save's result says that the
    // other version went into the archive, for the window to tell.
    void outsideChangeTakenInBySaveItself()
    {
        QTemporaryDir dir;
        const core::DataFolder folder(dir.path());
        const QString note = dir.filePath(QStringLiteral("Memovane 3.txt"));
        put(note, "0\r\n0\r\n0\r\n1200\r\n1200\r\nread here");
        core::FolderWatcher watcher(folder);
        core::NoteSlots notes(folder);
        notes.setWatcher(&watcher);
        notes.load();
        notes.setWindowOpen(2, true);
        arrive(note, "0\r\n0\r\n2\r\n1200\r\n1200\r\nfrom elsewhere");
        QSignalSpy told(&watcher, &core::FolderWatcher::noteChangedOutside);
        const core::NoteWriteResult result = notes.save(2, QStringLiteral("saved here"));
        QVERIFY2(result, qPrintable(result.error));
        QCOMPARE(told.count(), 0);
        QVERIFY(result.otherVersionArchived);
        QCOMPARE(archivedNotes(folder), QStringList{QStringLiteral("2 from elsewhere\r\n")});
        QCOMPARE(get(note), QByteArray("0\r\n0\r\n0\r\n1200\r\n1200\r\nsaved here"));
    }

    // A delete whose file cannot go (held open by another program, as an editor or a virus scanner
    // holds it) leaves no record in the archive: the note stays as it was, and the delete that
    // succeeds later archives it once. Elsewhere a write-protected file is the case
    // (tst_unwritable's read-only note files).
    void failedDeleteLeavesNoRecord()
    {
#ifndef Q_OS_WIN
        QSKIP("only Windows keeps a file that another program holds open from going");
#else
        QTemporaryDir dir;
        const core::DataFolder folder(dir.path());
        const QString note = dir.filePath(QStringLiteral("Memovane 3.txt"));
        const QByteArray saved("0\r\n0\r\n0\r\n1200\r\n1200\r\nread here");
        put(note, saved);
        core::NoteSlots notes(folder);
        notes.load();
        // Others may read and write it, not remove it.
        const HANDLE held = ::CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(note).utf16()), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(held != INVALID_HANDLE_VALUE);
        const core::FileResult refused = notes.deleteNote(2, QStringLiteral("read here"));
        ::CloseHandle(held);
        QVERIFY(!refused);
        QCOMPARE(get(note), saved);
        QVERIFY(notes.hasNote(2));
        QVERIFY(!QFileInfo::exists(core::archiveFilePath(folder)));

        const core::FileResult deleted = notes.deleteNote(2, QStringLiteral("read here"));
        QVERIFY2(deleted, qPrintable(deleted.error));
        QCOMPARE(get(note), QByteArray("<none>"));
        QCOMPARE(archivedNotes(folder), QStringList{QStringLiteral("0 read here\r\n")});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Memovane Archive.txt")});
#endif
    }

    // A version larger than any note left under the note's hidden name (a sync tool renamed it into
    // place as the note was written, and the write could not hand it back): the next save or
    // delete moves it whole into the folder of kept copies and says where, instead of refusing
    // every write of the note from then on.
    void leftoverLargerThanAnyNoteIsKeptWhole_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("save") << false;
        QTest::newRow("delete") << true;
    }

    void leftoverLargerThanAnyNoteIsKeptWhole()
    {
        QFETCH(bool, deleting);
        QTemporaryDir dir;
        const core::DataFolder folder(dir.path());
        const QString note = dir.filePath(QStringLiteral("Memovane 3.txt"));
        const QString temporary = core::temporaryFor(note);
        put(note, "0\r\n0\r\n0\r\n1200\r\n1200\r\nread here");
        const QByteArray head("0\r\n0\r\n2\r\n1200\r\n1200\r\nfrom elsewhere");
        put(temporary, head);
        QVERIFY(QFile::resize(temporary, core::DataFileLimit + 1));
        core::NoteSlots notes(folder);
        notes.load();

        const core::NoteWriteResult result = deleting ? notes.deleteNote(2, QStringLiteral("typed here"))
                                                      : notes.save(2, QStringLiteral("saved here"));
        QVERIFY2(result, qPrintable(result.error));
        QVERIFY(!QFileInfo::exists(temporary));
        QCOMPARE(QFileInfo(result.keptAside).dir().dirName(), core::ConflictCopies::keptFolderName());
        QCOMPARE(QFileInfo(result.keptAside).size(), core::DataFileLimit + 1);
        QFile kept(result.keptAside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.read(head.size()), head);
        if (deleting) {
            QCOMPARE(get(note), QByteArray("<none>"));
            QCOMPARE(archivedNotes(folder), QStringList{QStringLiteral("0 typed here\r\n")});
        } else {
            QCOMPARE(get(note), QByteArray("0\r\n0\r\n0\r\n1200\r\n1200\r\nsaved here"));
            const core::NoteWriteResult again = notes.save(2, QStringLiteral("saved again"));
            QVERIFY2(again, qPrintable(again.error));
            QVERIFY(again.keptAside.isEmpty());
        }
    }

    // A file that passes the delete's first look but cannot go when it is moved (its removal
    // refused in that instant, as another program opening it would refuse it): nothing is archived,
    // the note and its slot stay as they were, and the next delete archives it once.
    void deleteRefusedAtTheMoveLeavesNoRecord()
    {
        QTemporaryDir dir;
        const core::DataFolder folder(dir.path());
        const QString note = dir.filePath(QStringLiteral("Memovane 3.txt"));
        const QByteArray saved("0\r\n0\r\n0\r\n1200\r\n1200\r\nread here");
        put(note, saved);
        core::NoteSlots notes(folder);
        notes.load();
        core::setWriteFaultHook([&](const QString &path, QString *reason) {
            *reason = QStringLiteral("held by another program");
            return path != note;
        });
        const core::FileResult refused = notes.deleteNote(2, QStringLiteral("typed here"));
        core::setWriteFaultHook(nullptr);
        QVERIFY(!refused);
        QVERIFY2(refused.error.contains(QStringLiteral("held by another program")), qPrintable(refused.error));
        QCOMPARE(get(note), saved);
        QVERIFY(notes.hasNote(2));
        QVERIFY(!QFileInfo::exists(core::archiveFilePath(folder)));

        const core::FileResult deleted = notes.deleteNote(2, QStringLiteral("typed here"));
        QVERIFY2(deleted, qPrintable(deleted.error));
        QCOMPARE(archivedNotes(folder), QStringList{QStringLiteral("0 typed here\r\n")});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Memovane Archive.txt")});
    }

    // An archive another machine's tool renamed into place while a deletion was written, or one
    // written over in place: its records are merged in front, and the one written here stays.
    void archiveArrivingMeanwhileIsMerged_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("renamed into place") << false;
        QTest::newRow("written in place") << true;
    }

    void archiveArrivingMeanwhileIsMerged()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows cannot swap two names in one step: a save moves its file over the name");
#endif
        QFETCH(bool, inPlace);
        QTemporaryDir dir;
        const core::DataFolder folder(dir.path());
        const QString archive = core::archiveFilePath(folder);
        const QByteArray old = core::formatRecord(QStringLiteral("old"), {0, 0, 0, 400, 400}, QStringLiteral("old"));
        // The other machine's archive shares the old record and has one more in front of it, as
        // after a deletion made there.
        const QByteArray theirs = core::formatRecord(QStringLiteral("theirs"), {0, 0, 0, 400, 400}, QStringLiteral("deleted there"));
        put(archive, old);
        bool arrived = false;
        core::setWriteFaultHook([&](const QString &path, QString *) {
            if (path == archive && !arrived) {
                arrived = true;
                // A write in place keeps the same file under the name, while a rename puts a
                // different one there. The result has to be the same for both.
                if (inPlace) {
                    put(archive, theirs + old);
                } else {
                    put(dir.filePath(QStringLiteral(".syncthing.tmp")), theirs + old);
                    std::rename(QFile::encodeName(dir.filePath(QStringLiteral(".syncthing.tmp"))).constData(), QFile::encodeName(archive).constData());
                }
            }
            return true;
        });
        // A fixed time, so that deletionLine(now) below gives the same heading as the record
        // written.
        const QDateTime now(QDate(2026, 12, 25), QTime(6, 3, 35));
        const core::FileResult result = core::putInFront(folder, {0, 0, 0, 400, 400}, QStringLiteral("deleted here"), now);
        core::setWriteFaultHook(nullptr);
        QVERIFY2(result, qPrintable(result.error));
        const QByteArray mine = core::formatRecord(core::deletionLine(now), {0, 0, 0, 400, 400}, QStringLiteral("deleted here"));
        // Without the arrival the file would be mine + old. The record from elsewhere goes in
        // front, and the old one, present in both versions, appears once.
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
        core::NoteSlots notes(folder);
        notes.load();
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral(".Memovane 3.txt.saving"))));
        QCOMPARE(QFileInfo::exists(core::archiveFilePath(folder)), archived);
        QCOMPARE(notes.savedText(2), QStringLiteral("now"));
    }
};

// The main made here runs a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFileSwap)
#include "tst_fileswap.moc"
