// Loading the note files at start: each slot's record, text, note and importance, and which notes
// open by themselves.
#include "core/archive/ArchiveFile.h"
#include "core/sync/FolderWatcher.h"
#include "core/notes/NoteFile.h"
#include "core/notes/NoteSlots.h"
#include "support/DataDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#ifndef Q_OS_WIN
#include <pwd.h>
#include <unistd.h>
#endif

namespace {
QByteArray noteFile(int color, int size, int led, int left, int top, const QByteArray &text)
{
    return QByteArray::number(color) + "\r\n" + QByteArray::number(size) + "\r\n" + QByteArray::number(led) + "\r\n" +
           QByteArray::number(left) + "\r\n" + QByteArray::number(top) + "\r\n" + text;
}
} // namespace

class TestLoadNotes : public QObject {
    Q_OBJECT
private slots:
    void importance_data();
    void importance();
    void opensInSlotOrder();
    void unreadableFileIsLeftAlone_data();
    void unreadableFileIsLeftAlone();
    void longNoteIsReadWhenNeeded_data();
    void longNoteIsReadWhenNeeded();
};

void TestLoadNotes::importance_data()
{
    QTest::addColumn<int>("led");
    QTest::addColumn<bool>("opens");
    QTest::newRow("green") << 0 << false;
    QTest::newRow("yellow") << 1 << true;
    QTest::newRow("red") << 2 << true;
    QTest::newRow("blue") << 3 << false;
    // No colour of the palette, but a saved note all the same.
    QTest::newRow("5") << 5 << false;
    QTest::newRow("-1") << -1 << false;
}

void TestLoadNotes::importance()
{
    QFETCH(int, led);
    QFETCH(bool, opens);
    testsupport::DataDir dir;
    dir.write(QStringLiteral("Memovane 6.txt"), noteFile(3, 1, led, 3000, 1500, "line one\r\nline two"));
    dir.write(QStringLiteral("Memovane 12.txt"), noteFile(0, 2, led, -300, 90, "twelve"));
    core::NoteSlots noteSlots(dir.folder());
    QSignalSpy changes(&noteSlots, &core::NoteSlots::noteChanged);

    const QList<int> opening = noteSlots.load();

    QCOMPARE(opening, opens ? (QList<int>{5, 11}) : QList<int>{});
    for (int slot = 0; slot < core::NoteCount; ++slot) {
        const bool loaded = slot == 5 || slot == 11;
        QCOMPARE(noteSlots.hasNote(slot), loaded);
        QCOMPARE(noteSlots.importance(slot), loaded ? std::optional<int>(led) : std::nullopt);
    }
    // The bar repaints the LEDs it is told of, and only those.
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.at(0).at(0).toInt(), 5);
    QCOMPARE(changes.at(1).at(0).toInt(), 11);
    QCOMPARE(noteSlots.record(5), (core::NoteRecord{3, 1, static_cast<qint16>(led), 3000, 1500}));
    QCOMPARE(noteSlots.savedText(5), QStringLiteral("line one\r\nline two"));
    QCOMPARE(noteSlots.record(11), (core::NoteRecord{0, 2, static_cast<qint16>(led), -300, 90}));
    QCOMPARE(noteSlots.savedText(11), QStringLiteral("twelve"));
    QCOMPARE(noteSlots.record(0), (core::NoteRecord{0, 0, 0, 400, 400}));
    QCOMPARE(noteSlots.savedText(0), QString());
}

void TestLoadNotes::opensInSlotOrder()
{
    testsupport::DataDir dir;
    dir.write(QStringLiteral("Memovane 2.txt"), noteFile(0, 0, 2, 0, 0, "red"));
    dir.write(QStringLiteral("Memovane 3.txt"), noteFile(0, 0, 0, 0, 0, "green"));
    dir.write(QStringLiteral("Memovane 20.txt"), noteFile(0, 0, 1, 0, 0, "yellow"));
    core::NoteSlots noteSlots(dir.folder());
    QCOMPARE(noteSlots.load(), (QList<int>{1, 19}));
    QCOMPARE(noteSlots.savedText(2), QStringLiteral("green"));
    QCOMPARE(noteSlots.importance(1), std::optional<int>(2));
    QCOMPARE(noteSlots.importance(2), std::optional<int>(0));
    QCOMPARE(noteSlots.importance(19), std::optional<int>(1));
    QCOMPARE(noteSlots.importance(0), std::nullopt);
    QCOMPARE(noteSlots.record(3), (core::NoteRecord{0, 0, 0, 1600, 1600}));
}

void TestLoadNotes::unreadableFileIsLeftAlone_data()
{
    QTest::addColumn<bool>("folder"); // else a file without read permission
    QTest::newRow("a folder by the note's name") << true;
    QTest::newRow("no read permission") << false;
}

void TestLoadNotes::unreadableFileIsLeftAlone()
{
    QFETCH(bool, folder);
    testsupport::DataDir dir;
    const QString name = QStringLiteral("Memovane 5.txt");
    const QByteArray red = noteFile(2, 1, 2, 800, 800, "secret");
    dir.write(QStringLiteral("Memovane 6.txt"), noteFile(0, 0, 0, 0, 0, "readable"));
#ifdef Q_OS_WIN
    if (!folder)
        QSKIP("a file's owner can always read it here");
#endif
    if (folder) {
        QVERIFY(QDir(dir.path()).mkdir(name));
    } else {
        dir.write(name, red);
        QVERIFY(QFile::setPermissions(dir.file(name), {}));
    }
    core::NoteSlots noteSlots(dir.folder());
    QList<int> opening;
#ifndef Q_OS_WIN
    // Root reads through any permission: the load runs as nobody, who may enter the folder.
    const bool asNobody = !folder && ::geteuid() == 0;
    if (asNobody) {
        const passwd *nobody = ::getpwnam("nobody");
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                      | QFileDevice::ExeOwner | QFileDevice::ExeOther));
        if (!nobody || ::setegid(nobody->pw_gid) != 0 || ::seteuid(nobody->pw_uid) != 0) {
            ::setegid(0);
            QSKIP("running as root, and the user nobody cannot be taken on");
        }
        opening = noteSlots.load();
        QVERIFY(::seteuid(0) == 0 && ::setegid(0) == 0);
    } else {
        opening = noteSlots.load();
    }
#else
    opening = noteSlots.load();
#endif

    QVERIFY(opening.isEmpty());
    QVERIFY(noteSlots.isUnreadable(4));
    QVERIFY2(noteSlots.readError(4).contains(name), qPrintable(noteSlots.readError(4)));
    QVERIFY(noteSlots.hasNote(4));
    QCOMPARE(noteSlots.importance(4), std::nullopt);
    QCOMPARE(noteSlots.savedText(4), QString());
    QVERIFY(!noteSlots.isUnreadable(5));
    QCOMPARE(noteSlots.savedText(5), QStringLiteral("readable"));
    QVERIFY(!noteSlots.isUnreadable(3));

    // Every way of writing the slot is refused, naming the file; the file stays as it was.
    const core::FileResult results[] = {noteSlots.save(4, QStringLiteral("typed over it")), noteSlots.save(4, QString()),
                                        noteSlots.deleteNote(4, QStringLiteral("typed")),
                                        noteSlots.recover(4, core::NoteRecord{1, 1, 1, 0, 0}, QStringLiteral("recovered"))};
    for (const core::FileResult &result : results) {
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(name), qPrintable(result.error));
    }
    QVERIFY(noteSlots.hasNote(4));
    QCOMPARE(noteSlots.importance(4), std::nullopt);
    QCOMPARE(noteSlots.record(4), core::NoteRecord::defaultFor(4));
    QVERIFY(!dir.exists(QStringLiteral("Memovane Archive.txt")));
    if (folder) {
        QVERIFY(QFileInfo(dir.file(name)).isDir());
    } else {
        QVERIFY(QFile::setPermissions(dir.file(name), QFileDevice::ReadOwner));
        QCOMPARE(dir.read(name), red);
    }
}

void TestLoadNotes::longNoteIsReadWhenNeeded_data()
{
    QTest::addColumn<QString>("first");
    QTest::newRow("its text asked for") << "text";
    QTest::newRow("the watch sees it first, its window open") << "watch";
    QTest::newRow("saved") << "save";
    QTest::newRow("deleted from an emptied box") << "delete";
    QTest::newRow("removed outside first") << "removed";
}

// Of a long note only the record is read at start. Whatever needs the rest first reads the file as
// it is then, so a version that came in meanwhile is the note's, and nothing acts on a text never read.
void TestLoadNotes::longNoteIsReadWhenNeeded()
{
    QFETCH(QString, first);
    testsupport::DataDir dir;
    const QString name = QStringLiteral("Memovane 3.txt");
    const QByteArray atStart(300 * 1024, 'a');
    const QByteArray later = QByteArray(300 * 1024, 'b') + "\r\nend";
    dir.write(name, noteFile(1, 1, 1, 900, 900, atStart));
    core::FolderWatcher watcher(dir.folder());
    core::NoteSlots noteSlots(dir.folder());
    noteSlots.setWatcher(&watcher);
    QCOMPARE(noteSlots.load(), QList<int>{2});
    QCOMPARE(noteSlots.record(2), (core::NoteRecord{1, 1, 1, 900, 900}));
    QCOMPARE(noteSlots.importance(2), std::optional<int>(1));

    if (first == QLatin1String("removed"))
        QVERIFY(QFile::remove(dir.file(name)));
    else
        dir.write(name, noteFile(4, 2, 2, 600, 600, later));
    const QString laterText = QString::fromLatin1(later);
    if (first == QLatin1String("text")) {
        QCOMPARE(noteSlots.savedText(2), laterText);
    } else if (first == QLatin1String("watch")) {
        noteSlots.setWindowOpen(2, true);
        watcher.checkNow();
        QCOMPARE(noteSlots.savedText(2), laterText);
        // Nothing of the earlier version was ever shown: none waits to be archived.
        QVERIFY(noteSlots.save(2, laterText));
        QVERIFY(!dir.exists(QStringLiteral("Memovane Archive.txt")));
    } else if (first == QLatin1String("save")) {
        QVERIFY(noteSlots.save(2, laterText + QStringLiteral(" typed")));
        QCOMPARE(dir.read(name), noteFile(4, 2, 2, 600, 600, later + " typed"));
        QVERIFY(!dir.exists(QStringLiteral("Memovane Archive.txt")));
        return;
    } else if (first == QLatin1String("delete")) {
        QVERIFY(noteSlots.deleteNote(2, QString()));
        core::ShownNote shown;
        QVERIFY(!core::readArchiveFile(dir.folder(), 1, &shown).readError);
        QCOMPARE(shown.text.value_or(QString()), laterText + QStringLiteral("\r\n"));
        QCOMPARE(shown.record.importance, 2.0);
        QVERIFY(!dir.exists(name));
        return;
    }
    if (first == QLatin1String("removed")) {
        QCOMPARE(noteSlots.savedText(2), QString());
        QVERIFY(!noteSlots.hasNote(2));
        QCOMPARE(noteSlots.record(2), core::NoteRecord::defaultFor(2));
        return;
    }
    QCOMPARE(noteSlots.record(2), (core::NoteRecord{4, 2, 2, 600, 600}));
    QCOMPARE(noteSlots.importance(2), std::optional<int>(2));
}

QTEST_GUILESS_MAIN(TestLoadNotes)
#include "tst_loadnotes.moc"
