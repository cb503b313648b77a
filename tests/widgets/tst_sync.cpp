// The data folder shared with another machine: a second writer in the test changes the note
// files while the bar runs, as a sync tool does (a temporary renamed over the note, a removal, a
// new file), and the slots, the LEDs, the archive and the messages follow.
#include "core/archive/ArchiveFile.h"
#include "core/sync/FolderWatcher.h"
#include "core/notes/NoteFile.h"
#include "core/notes/NoteSlots.h"
#include "support/BarFixture.h"
#include "ui/BarWindow.h"
#include "ui/NoteWindow.h"
#include "ui/Palette.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>

using testsupport::child;

namespace {
const QString ArchiveName = QStringLiteral("Memovane Archive.txt");

QByteArray noteBytes(int importance, const QString &text)
{
    return core::formatNoteFile(core::NoteRecord{1, 0, qint16(importance), 1200, 1200}, text);
}

QColor unlit()
{
    return QApplication::palette().color(QPalette::Button);
}

QColor lit(int importance)
{
    return ui::palette::importanceColor(importance);
}

// The other machine's writes: a temporary renamed over the note, as Syncthing does.
void replaceByRename(const testsupport::DataDir &dir, int number, const QByteArray &bytes)
{
    const QString temp = dir.file(QStringLiteral(".syncthing.Memovane %1.txt.tmp").arg(number));
    dir.write(QFileInfo(temp).fileName(), bytes);
    // rename(2) itself: it replaces the target in one step, where QFile::rename would refuse.
    QCOMPARE(std::rename(QFile::encodeName(temp).constData(),
                         QFile::encodeName(dir.file(testsupport::noteFile(number))).constData()),
             0);
}

// Every text in the archive, newest first, without the line end each text line is given.
QStringList archivedTexts(const core::DataFolder &folder)
{
    QStringList texts;
    for (int n = 1; n < 50; ++n) {
        core::ShownNote shown;
        const core::ReadOutcome outcome = core::readArchiveFile(folder, n, &shown);
        if (outcome.noFile || outcome.readError)
            break;
        QString text = shown.text.value_or(QString());
        if (text.endsWith(QLatin1String("\r\n")))
            text.chop(2);
        texts << text;
        if (outcome.atEnd)
            break;
    }
    return texts;
}

void click(const QObject *parent, const QString &name)
{
    QTest::mouseClick(child<QPushButton>(parent, name), Qt::LeftButton);
}
} // namespace

class TestSync : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void closedNoteFollowsItsFile_data();
    void closedNoteFollowsItsFile();
    void renameBurstTakenOnce();
    void ownSaveAndDeleteNotReloaded();
    void otherFilesAreNotNotes();
    void openNoteKeepsScreenAndArchivesOutsideVersion();
    void outsideChangeBackToOwnLeavesNothing();
    void outsideRemovalOfOpenNote_data();
    void outsideRemovalOfOpenNote();
    void noteClosedFromBarTakesOutsideVersion();
    void archiveFailureRefusesSave();
    void sessionEndDuringADeletesMessage_data();
    void sessionEndDuringADeletesMessage();
    void recoveryDoesNotOverwriteArrivedNote();

private:
    // The bar over the folder with a watch, as the program starts it.
    void start();
    ui::NoteWindow *saveWith(ui::NoteWindow *w, const QString &text);

    std::unique_ptr<testsupport::BarFixture> f;
    std::unique_ptr<core::FolderWatcher> watcher;
};

void TestSync::init()
{
    f = std::make_unique<testsupport::BarFixture>();
    // Syncthing's mark: the folder is shared with another machine.
    QVERIFY(QDir().mkpath(f->dir.file(QStringLiteral(".stfolder"))));
}

void TestSync::cleanup()
{
    f.reset();
    watcher.reset();
}

void TestSync::start()
{
    watcher = std::make_unique<core::FolderWatcher>(f->noteSlots.folder());
    watcher->setCoalescing(30, 300);
    f->noteSlots.setWatcher(watcher.get());
    f->startBar();
}

ui::NoteWindow *TestSync::saveWith(ui::NoteWindow *w, const QString &text)
{
    w->setText(text);
    click(w, QStringLiteral("saveButton"));
    click(w, QStringLiteral("saveButton"));
    return w;
}

void TestSync::closedNoteFollowsItsFile_data()
{
    QTest::addColumn<QByteArray>("before"); // empty: no file
    QTest::addColumn<QString>("change");     // rename, inplace, remove
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("ledAfter"); // -1 unlit
    QTest::addColumn<QString>("textAfter");

    const QByteArray old = noteBytes(0, QStringLiteral("old words"));
    QTest::newRow("replaced by a rename") << old << "rename" << noteBytes(2, QStringLiteral("new\r\nwords")) << 2
                                          << "new\r\nwords";
    QTest::newRow("rewritten in place") << old << "inplace" << noteBytes(3, QStringLiteral("in place")) << 3
                                        << "in place";
    QTest::newRow("created") << QByteArray() << "rename" << noteBytes(1, QStringLiteral("arrived")) << 1 << "arrived";
    QTest::newRow("removed") << old << "remove" << QByteArray() << -1 << "";
}

void TestSync::closedNoteFollowsItsFile()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, change);
    QFETCH(QByteArray, after);
    QFETCH(int, ledAfter);
    QFETCH(QString, textAfter);
    const int slot = 4;
    if (!before.isEmpty())
        f->dir.write(testsupport::noteFile(slot + 1), before);
    start();
    QCOMPARE(f->ledColor(slot), before.isEmpty() ? unlit() : lit(0));

    if (change == QLatin1String("rename"))
        replaceByRename(f->dir, slot + 1, after);
    else if (change == QLatin1String("inplace"))
        f->dir.write(testsupport::noteFile(slot + 1), after);
    else
        QVERIFY(QFile::remove(f->dir.file(testsupport::noteFile(slot + 1))));

    QTRY_COMPARE(f->ledColor(slot), ledAfter < 0 ? unlit() : lit(ledAfter));
    QTRY_COMPARE(f->noteSlots.savedText(slot), textAfter);
    QCOMPARE(f->noteSlots.hasNote(slot), ledAfter >= 0);
    if (ledAfter >= 0)
        QCOMPARE(f->noteSlots.record(slot).color, qint16(1));
    else
        QCOMPARE(f->noteSlots.record(slot), core::NoteRecord::defaultFor(slot));

    // Opened now, the note shows what came from outside; nothing went into the archive.
    if (ledAfter >= 0)
        QCOMPARE(f->openNote(slot)->text(), textAfter);
    QVERIFY(!f->dir.exists(ArchiveName));
    QVERIFY(f->messages.messages.isEmpty());
}

void TestSync::renameBurstTakenOnce()
{
    f->dir.write(testsupport::noteFile(2), noteBytes(0, QStringLiteral("start")));
    start();
    QSignalSpy leds(&f->noteSlots, &core::NoteSlots::noteChanged);
    // The other side saves five times in a row; only the last state counts.
    for (int i = 1; i <= 5; ++i)
        replaceByRename(f->dir, 2, noteBytes(i % 2 ? 1 : 2, QStringLiteral("burst %1").arg(i)));
    QTRY_COMPARE(f->noteSlots.savedText(1), QStringLiteral("burst 5"));
    QCOMPARE(f->ledColor(1), lit(1));
    QTest::qWait(200);
    QCOMPARE(leds.count(), 1);
    QVERIFY(!f->dir.exists(ArchiveName));
}

void TestSync::ownSaveAndDeleteNotReloaded()
{
    start();
    QSignalSpy outside(watcher.get(), &core::FolderWatcher::noteChangedOutside);
    saveWith(f->openNote(0), QStringLiteral("mine"));
    QVERIFY(f->dir.read(testsupport::noteFile(1)).endsWith("\r\nmine"));
    ui::NoteWindow *w = f->openNote(0);
    click(w, QStringLiteral("deleteButton"));
    click(w, QStringLiteral("confirmDeleteButton"));
    QVERIFY(!f->dir.exists(testsupport::noteFile(1)));
    QTest::qWait(300);
    QCOMPARE(outside.count(), 0);
    QCOMPARE(archivedTexts(f->noteSlots.folder()), QStringList{QStringLiteral("mine")});
    QVERIFY(f->messages.messages.isEmpty());
}

void TestSync::otherFilesAreNotNotes()
{
    start();
    const QStringList others = {QStringLiteral("Memovane 3.sync-conflict-20240101-120000-ABCDEFG.txt"),
                                QStringLiteral(".syncthing.Memovane 3.txt.tmp"), QStringLiteral("Memovane 21.txt"),
                                QStringLiteral("memovane 3.txt"), QStringLiteral("Memovane 03.txt")};
    for (const QString &name : others)
        f->dir.write(name, noteBytes(2, QStringLiteral("not a note")));
    QTest::qWait(300);
    for (int slot = 0; slot < core::NoteCount; ++slot)
        QCOMPARE(f->ledColor(slot), unlit());
    // Saving and deleting note 3 leaves every file it did not write.
    ui::NoteWindow *w = saveWith(f->openNote(2), QStringLiteral("three"));
    Q_UNUSED(w);
    w = f->openNote(2);
    click(w, QStringLiteral("deleteButton"));
    click(w, QStringLiteral("confirmDeleteButton"));
    for (const QString &name : others)
        QVERIFY2(f->dir.exists(name), qPrintable(name));
}

void TestSync::openNoteKeepsScreenAndArchivesOutsideVersion()
{
    f->dir.write(testsupport::noteFile(3), noteBytes(0, QStringLiteral("as read")));
    start();
    ui::NoteWindow *w = f->openNote(2);
    w->setText(QStringLiteral("typed here"));

    // Changed twice on the other machine: the later version replaces the earlier one.
    replaceByRename(f->dir, 3, noteBytes(1, QStringLiteral("first from B")));
    QTRY_COMPARE(f->ledColor(2), lit(1));
    replaceByRename(f->dir, 3, noteBytes(2, QStringLiteral("second from B")));
    QTRY_COMPARE(f->ledColor(2), lit(2));
    QCOMPARE(w->text(), QStringLiteral("typed here"));
    QCOMPARE(f->noteSlots.savedText(2), QStringLiteral("as read"));

    saveWith(w, QStringLiteral("typed here"));
    QVERIFY(!f->bar->isNoteOpen(2));
    QCOMPARE(archivedTexts(f->noteSlots.folder()), QStringList{QStringLiteral("second from B")});
    core::ShownNote shown;
    core::readArchiveFile(f->noteSlots.folder(), 1, &shown);
    QCOMPARE(shown.record.importance, 2.0);
    QCOMPARE(shown.record.color, 1.0);
    QVERIFY(shown.deletionLine && !shown.deletionLine->isEmpty());
    QCOMPARE(f->noteSlots.savedText(2), QStringLiteral("typed here"));
    QCOMPARE(f->ledColor(2), lit(0));
    QCOMPARE(f->messages.messages.size(), 1);
    QVERIFY(f->messages.messages[0].text.startsWith(QStringLiteral("Note 3 was changed on another machine")));
    QVERIFY(f->messages.messages[0].text.contains(QStringLiteral("archive")));

    // Again, then deleted: the outside version and the text on screen both go to the archive.
    w = f->openNote(2);
    replaceByRename(f->dir, 3, noteBytes(3, QStringLiteral("third from B")));
    QTRY_COMPARE(f->ledColor(2), lit(3));
    click(w, QStringLiteral("deleteButton"));
    click(w, QStringLiteral("confirmDeleteButton"));
    QVERIFY(!f->dir.exists(testsupport::noteFile(3)));
    QCOMPARE(archivedTexts(f->noteSlots.folder()), (QStringList{QStringLiteral("typed here"), QStringLiteral("third from B"),
                                           QStringLiteral("second from B")}));
    QCOMPARE(f->ledColor(2), unlit());
    QCOMPARE(f->messages.messages.size(), 2);

    // Nothing waits any more: a plain save archives nothing and says nothing.
    saveWith(f->openNote(2), QStringLiteral("plain"));
    QCOMPARE(archivedTexts(f->noteSlots.folder()).size(), 3);
    QCOMPARE(f->messages.messages.size(), 2);
}

void TestSync::outsideChangeBackToOwnLeavesNothing()
{
    const QByteArray own = noteBytes(0, QStringLiteral("own"));
    f->dir.write(testsupport::noteFile(1), own);
    start();
    ui::NoteWindow *w = f->openNote(0);
    replaceByRename(f->dir, 1, noteBytes(2, QStringLiteral("theirs")));
    QTRY_COMPARE(f->ledColor(0), lit(2));
    replaceByRename(f->dir, 1, own);
    QTRY_COMPARE(f->ledColor(0), lit(0));
    saveWith(w, QStringLiteral("own, edited"));
    QVERIFY(!f->dir.exists(ArchiveName));
    QVERIFY(f->messages.messages.isEmpty());
}

void TestSync::outsideRemovalOfOpenNote_data()
{
    QTest::addColumn<bool>("synced");
    QTest::addColumn<QString>("told");
    QTest::newRow("shared by a sync tool") << true << QStringLiteral("Note 6 was deleted on another machine");
    QTest::newRow("not shared: another program here") << false << QStringLiteral("The file of note 6 was removed outside Memovane");
}

void TestSync::outsideRemovalOfOpenNote()
{
    QFETCH(bool, synced);
    QFETCH(QString, told);
    if (!synced)
        QVERIFY(QDir(f->dir.file(QStringLiteral(".stfolder"))).removeRecursively());
    f->dir.write(testsupport::noteFile(6), noteBytes(1, QStringLiteral("kept on screen")));
    start();
    ui::NoteWindow *w = f->bar->noteWindow(5);
    QVERIFY(w); // yellow notes open by themselves
    QVERIFY(QFile::remove(f->dir.file(testsupport::noteFile(6))));
    QTRY_COMPARE(f->ledColor(5), unlit());
    QCOMPARE(w->text(), QStringLiteral("kept on screen"));
    // Told once, while the window stays; the watch looking again tells nothing new.
    QTRY_COMPARE(f->messages.messages.size(), 1);
    const QString message = f->messages.messages.first().text;
    QVERIFY2(message.startsWith(told), qPrintable(message));
    QCOMPARE(message.contains(QLatin1String("another machine")), synced);
    watcher->checkNow();
    QTest::qWait(50);
    QCOMPARE(f->messages.messages.size(), 1);
    QVERIFY(w->isVisible());
    // Saving brings the note back, as a new save; there was no text from outside to keep.
    saveWith(w, QStringLiteral("kept on screen"));
    QCOMPARE(f->noteSlots.savedText(5), QStringLiteral("kept on screen"));
    QVERIFY(f->dir.exists(testsupport::noteFile(6)));
    QCOMPARE(f->ledColor(5), lit(1));
    QVERIFY(!f->dir.exists(ArchiveName));
    QCOMPARE(f->messages.messages.size(), 1);
}

void TestSync::noteClosedFromBarTakesOutsideVersion()
{
    f->dir.write(testsupport::noteFile(8), noteBytes(0, QStringLiteral("mine")));
    start();
    ui::NoteWindow *w = f->openNote(7);
    w->setText(QStringLiteral("typed, then let go"));
    replaceByRename(f->dir, 8, noteBytes(3, QStringLiteral("theirs")));
    QTRY_COMPARE(f->ledColor(7), lit(3));
    QTest::mouseClick(f->noteButton(7), Qt::LeftButton); // closes without saving
    QVERIFY(!f->bar->isNoteOpen(7));
    QCOMPARE(f->noteSlots.savedText(7), QStringLiteral("theirs"));
    QCOMPARE(f->noteSlots.record(7).importance, qint16(3));
    QCOMPARE(f->openNote(7)->text(), QStringLiteral("theirs"));
    // What was typed is kept in the archive, "theirs" in the note.
    QCOMPARE(archivedTexts(f->noteSlots.folder()), QStringList{QStringLiteral("typed, then let go")});
    QVERIFY(f->messages.messages.isEmpty());
}

void TestSync::sessionEndDuringADeletesMessage_data()
{
    QTest::addColumn<bool>("programEnds");
    QTest::newRow("the session's checkpoint") << false;
    QTest::newRow("the program's end (SIGTERM, log-out)") << true;
}

// The session ends while the message of a delete is still open: every open note is saved, and the
// deleted one is not among them.
void TestSync::sessionEndDuringADeletesMessage()
{
    QFETCH(bool, programEnds);
    f->dir.write(testsupport::noteFile(3), noteBytes(0, QStringLiteral("as read")));
    start();
    ui::NoteWindow *w = f->openNote(2);
    w->setText(QStringLiteral("typed here"));
    replaceByRename(f->dir, 3, noteBytes(1, QStringLiteral("from B")));
    QTRY_COMPARE(f->ledColor(2), lit(1));
    desktop::setMessageHook([&](const desktop::ShownMessage &m) {
        f->messages.messages.append(m);
        if (programEnds)
            f->bar->shutdown(ui::BarWindow::Ending::Silent);
        else
            f->bar->saveForSession();
    });
    click(w, QStringLiteral("deleteButton"));
    click(w, QStringLiteral("confirmDeleteButton"));
    desktop::setMessageHook([&](const desktop::ShownMessage &m) { f->messages.messages.append(m); });

    QCOMPARE(f->messages.messages.size(), 1);
    QVERIFY(f->messages.messages[0].text.startsWith(QStringLiteral("Note 3 was changed on another machine")));
    QVERIFY(!f->dir.exists(testsupport::noteFile(3)));
    QCOMPARE(archivedTexts(f->noteSlots.folder()), (QStringList{QStringLiteral("typed here"), QStringLiteral("from B")}));
    QVERIFY(!f->bar->isNoteOpen(2));
}

void TestSync::archiveFailureRefusesSave()
{
    const QByteArray theirs = noteBytes(2, QStringLiteral("theirs"));
    f->dir.write(testsupport::noteFile(4), noteBytes(0, QStringLiteral("mine")));
    start();
    ui::NoteWindow *w = f->openNote(3);
    replaceByRename(f->dir, 4, theirs);
    QTRY_COMPARE(f->ledColor(3), lit(2));
    core::setWriteFaultHook([](const QString &path, QString *reason) {
        if (!path.contains(ArchiveName))
            return true;
        *reason = QStringLiteral("No space left on device");
        return false;
    });
    saveWith(w, QStringLiteral("typed here"));
    QVERIFY(f->bar->isNoteOpen(3));
    QCOMPARE(f->dir.read(testsupport::noteFile(4)), theirs);
    QCOMPARE(f->messages.messages.size(), 1);
    QVERIFY(f->messages.messages[0].text.contains(QStringLiteral("No space left on device")));
    QVERIFY(f->messages.messages[0].text.contains(QStringLiteral("could not be saved")));

    // With room again, the same save goes through and says where the other version is.
    core::setWriteFaultHook(nullptr);
    saveWith(w, QStringLiteral("typed here"));
    QVERIFY(!f->bar->isNoteOpen(3));
    QCOMPARE(archivedTexts(f->noteSlots.folder()), QStringList{QStringLiteral("theirs")});
    QCOMPARE(f->messages.messages.size(), 2);
    QVERIFY(f->messages.messages[1].text.contains(QStringLiteral("another machine")));
}

void TestSync::recoveryDoesNotOverwriteArrivedNote()
{
    start();
    QVERIFY(core::putInFront(f->noteSlots.folder(), core::NoteRecord{}, QStringLiteral("deleted long ago"), QDateTime::currentDateTime()));
    // The note arrives, and the recovery runs before the watch has told of it.
    f->dir.write(testsupport::noteFile(2), noteBytes(1, QStringLiteral("arrived")));
    const core::FileResult result = f->noteSlots.recover(1, core::NoteRecord{}, QStringLiteral("deleted long ago"));
    QVERIFY(!result);
    QCOMPARE(f->dir.read(testsupport::noteFile(2)), noteBytes(1, QStringLiteral("arrived")));
    QCOMPARE(f->noteSlots.savedText(1), QStringLiteral("arrived"));
}

QTEST_MAIN(TestSync)
#include "tst_sync.moc"
