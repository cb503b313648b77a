// Whatever lies under a data file's name: a pipe, a device, a file far larger than any note. The
// program neither waits on it nor reads it whole, names it, leaves it as it is, and loses no typing
// over it. A wait or a runaway read ends the run through the watchdog instead of stalling it.
#include "core/due/DueTimes.h"
#include "core/sync/FolderWatcher.h"
#include "core/journal/JournalFile.h"
#include "core/journal/NoteJournal.h"
#include "support/BarFixture.h"
#include "support/Watchdog.h"
#include "ui/BarWindow.h"
#include "ui/JournalRestore.h"
#include "ui/NoteWindow.h"
#include "ui/widgets/NoteTextEdit.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::Watchdog;

namespace {
// What stands under a data file's name in a row. A plain open of a pipe for reading waits until
// some process opens it for writing, and /dev/zero never reaches an end, so a careless read would
// hang on the first and run on without end on the second.
enum class Thing { Pipe, LinkToDevZero, LinkToPipe, Oversized };

// make() goes one byte past this, to 67,108,865 bytes.
constexpr qint64 NoteLimit = 64 * 1024 * 1024;

// The name must still be free: mkfifo, symlink and O_EXCL all refuse one that exists. A failed
// QVERIFY returns from this helper only; it marks the test as failed, but the caller runs on.
void make(const QString &path, Thing thing)
{
    const QByteArray native = QFile::encodeName(path);
    switch (thing) {
    case Thing::Pipe:
        QVERIFY(::mkfifo(native.constData(), 0600) == 0);
        break;
    case Thing::LinkToDevZero:
        QVERIFY(::symlink("/dev/zero", native.constData()) == 0);
        break;
    case Thing::LinkToPipe: {
        // The pipe lies in the same folder as the link, under a name of its own. identityOf()
        // later looks at the link, not at this pipe.
        const QByteArray pipe = QFile::encodeName(QFileInfo(path).dir().filePath(QStringLiteral("pipe")));
        QVERIFY(::mkfifo(pipe.constData(), 0600) == 0);
        QVERIFY(::symlink(pipe.constData(), native.constData()) == 0);
        break;
    }
    case Thing::Oversized: {
        // Sparse: it takes no room on the disk, but reads as its whole size.
        const int fd = ::open(native.constData(), O_CREAT | O_WRONLY | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        QVERIFY(::ftruncate(fd, NoteLimit + 1) == 0);
        ::close(fd);
        break;
    }
    }
}

// What "left as it is" means here. A new inode shows a file replaced under the same name, and the
// change time moves with writes, chmod and renames even where the size stays equal. Access time is
// left out, so merely reading the thing is no change.
struct Identity {
    ino_t inode = 0;
    mode_t mode = 0;
    off_t size = -1;
    timespec changed = {};
    bool operator==(const Identity &o) const
    {
        return inode == o.inode && mode == o.mode && size == o.size && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

// lstat looks at the link itself, where stat would report the device or pipe behind it. Neither
// opens the file, so a pipe cannot block the check. A name that is not there gives the default
// Identity, with size -1.
Identity identityOf(const QString &path)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_ino, st.st_mode, st.st_size, st.st_ctim};
}

// The column's name must match the variable in each QFETCH(Thing, thing).
void addThings(std::initializer_list<std::pair<const char *, Thing>> rows)
{
    QTest::addColumn<Thing>("thing");
    for (const auto &[name, thing] : rows)
        QTest::newRow(name) << thing;
}
} // namespace

// Lets a Thing travel through the test table as a QVariant. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Thing)

class TestHostileFolder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void noteNameTakenAtStart_data();
    void noteNameTakenAtStart();
    void noteNameTakenWhileRunning_data();
    void noteNameTakenWhileRunning();
    void otherNameTaken_data();
    void otherNameTaken();
    void journalPipeInTheDataFolder_data();
    void journalPipeInTheDataFolder();

private:
    // The storage as the program makes it: journal and watch before the bar reads the notes; the
    // journals in the data folder, or in a state folder of their own.
    void startProgram(const QString &journalFolder = QString());
    // Types into the note's window and saves it there; the save must be refused over `path`.
    void saveIsRefusedOver(int slot, const QString &path);
    QStringList told() const;

    std::unique_ptr<testsupport::BarFixture> fixture;
    std::unique_ptr<core::NoteJournal> journal;
    std::unique_ptr<core::FolderWatcher> watcher;
    std::unique_ptr<QSignalSpy> journalFailures;
    std::unique_ptr<QTemporaryDir> state;
    std::unique_ptr<core::DueTimes> due;
    std::unique_ptr<QSignalSpy> dueProblems;
};

void TestHostileFolder::init()
{
    fixture = std::make_unique<testsupport::BarFixture>();
}

void TestHostileFolder::cleanup()
{
    fixture->bar.reset();
    dueProblems.reset();
    due.reset();
    state.reset();
    journalFailures.reset();
    watcher.reset();
    journal.reset();
    fixture.reset();
}

void TestHostileFolder::startProgram(const QString &journalFolder)
{
    journal = std::make_unique<core::NoteJournal>(journalFolder.isEmpty() ? fixture->noteSlots.folder()
                                                                           : core::DataFolder(journalFolder));
    journalFailures = std::make_unique<QSignalSpy>(journal.get(), &core::NoteJournal::writeFailed);
    watcher = std::make_unique<core::FolderWatcher>(fixture->noteSlots.folder());
    fixture->noteSlots.setWatcher(watcher.get());
    state = std::make_unique<QTemporaryDir>();
    due = std::make_unique<core::DueTimes>(fixture->noteSlots.folder(), core::DataFolder(state->path()));
    dueProblems = std::make_unique<QSignalSpy>(due.get(), &core::DueTimes::problem);
    fixture->bar = std::make_unique<ui::BarWindow>(fixture->noteSlots, AutoHideRequest{});
    fixture->bar->setJournal(journal.get());
    fixture->bar->setDueTimes(due.get());
    fixture->bar->start();
    due->start();
    connect(watcher.get(), &core::FolderWatcher::folderChecked, due.get(), &core::DueTimes::folderChanged);
    ui::restoreUnsavedTyping(*fixture->bar, fixture->noteSlots, *journal, fixture->noteSlots.folder());
}

void TestHostileFolder::saveIsRefusedOver(int slot, const QString &path)
{
    ui::NoteWindow *note = fixture->openNote(slot);
    QVERIFY(note->text().isEmpty());
    QTest::keyClicks(testsupport::textOf(note), QStringLiteral("typed"));
    const core::FileResult saved = note->save();
    QVERIFY(!saved.ok);
    QVERIFY2(saved.error.contains(QDir::toNativeSeparators(path)), qPrintable(saved.error));
    QCOMPARE(note->text(), QStringLiteral("typed"));
}

QStringList TestHostileFolder::told() const
{
    QStringList texts;
    for (const desktop::ShownMessage &m : fixture->messages.messages)
        texts << m.text;
    if (journalFailures)
        for (const QList<QVariant> &failure : *journalFailures)
            texts << failure.first().toString();
    if (dueProblems)
        for (const QList<QVariant> &problem : *dueProblems)
            texts << problem.at(1).toString();
    return texts;
}

void TestHostileFolder::noteNameTakenAtStart_data()
{
    addThings({{"a pipe", Thing::Pipe},
               {"a link to /dev/zero", Thing::LinkToDevZero},
               {"a link to a pipe", Thing::LinkToPipe},
               {"64 MiB and a byte", Thing::Oversized}});
}

void TestHostileFolder::noteNameTakenAtStart()
{
    QFETCH(Thing, thing);
    const QString path = fixture->dir.file(testsupport::noteFile(4));
    make(path, thing);
    const Identity before = identityOf(path);
    {
        Watchdog dog("starting beside it", 30, 256);
        startProgram();
        watcher->checkNow();
        QTest::qWait(50);
        const QStringList naming = told().filter(QDir::toNativeSeparators(path));
        QVERIFY2(naming.size() == 1, qPrintable(told().join(u'\n')));
        // Its slot is not free: nothing may be recovered into it.
        QVERIFY(fixture->noteSlots.isUnreadable(3));
        saveIsRefusedOver(3, path);
        QVERIFY(fixture->bar->shutdown(ui::BarWindow::Ending::Silent));
    }
    QVERIFY(identityOf(path) == before);
}

void TestHostileFolder::noteNameTakenWhileRunning_data()
{
    addThings({{"a pipe", Thing::Pipe}, {"a link to /dev/zero", Thing::LinkToDevZero}, {"64 MiB and a byte", Thing::Oversized}});
}

void TestHostileFolder::noteNameTakenWhileRunning()
{
    QFETCH(Thing, thing);
    startProgram();
    const QString path = fixture->dir.file(testsupport::noteFile(4));
    make(path, thing);
    const Identity before = identityOf(path);
    {
        Watchdog dog("watching it arrive", 30, 256);
        watcher->checkNow();
        QTest::qWait(300); // and the watch's own look, after its quiet time
        saveIsRefusedOver(3, path);
        QVERIFY(fixture->bar->shutdown(ui::BarWindow::Ending::Silent));
    }
    QVERIFY(identityOf(path) == before);
}

void TestHostileFolder::otherNameTaken_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Thing>("thing");
    const QString journal = core::JournalFile::fileName(0);
    QTest::newRow("options, a pipe") << QStringLiteral("Memovane Options.txt") << Thing::Pipe;
    QTest::newRow("options, a link to /dev/zero") << QStringLiteral("Memovane Options.txt") << Thing::LinkToDevZero;
    QTest::newRow("archive, a pipe") << QStringLiteral("Memovane Archive.txt") << Thing::Pipe;
    QTest::newRow("archive, a link to /dev/zero") << QStringLiteral("Memovane Archive.txt") << Thing::LinkToDevZero;
    QTest::newRow("due times, a pipe") << QStringLiteral("Memovane Due.txt") << Thing::Pipe;
    QTest::newRow("due times, a link to /dev/zero") << QStringLiteral("Memovane Due.txt") << Thing::LinkToDevZero;
    QTest::newRow("due times, a link to a pipe") << QStringLiteral("Memovane Due.txt") << Thing::LinkToPipe;
    QTest::newRow("due times, 64 MiB and a byte") << QStringLiteral("Memovane Due.txt") << Thing::Oversized;
    QTest::newRow("journal, a pipe") << journal << Thing::Pipe;
    QTest::newRow("journal, a link to /dev/zero") << journal << Thing::LinkToDevZero;
    QTest::newRow("journal's temporary, a pipe") << journal + QStringLiteral(".new") << Thing::Pipe;
}

// The note beside it is typed into, journaled and saved as always; the thing stays as it was and is
// named to the user.
void TestHostileFolder::otherNameTaken()
{
    QFETCH(QString, name);
    QFETCH(Thing, thing);
    const QString path = fixture->dir.file(name);
    fixture->dir.write(testsupport::noteFile(1), "0\r\n0\r\n0\r\n400\r\n400\r\nsaved");
    fixture->dir.write(testsupport::noteFile(2), "0\r\n0\r\n0\r\n800\r\n800\r\nsecond");
    make(path, thing);
    const Identity before = identityOf(path);
    QStringList reported;
    {
        Watchdog dog("working beside it", 30, 256);
        startProgram();
        ui::NoteWindow *note = fixture->openNote(0);
        testsupport::textOf(note)->moveCursor(QTextCursor::End);
        QTest::keyClicks(testsupport::textOf(note), QStringLiteral(" and typed"));
        journal->flushNow();
        if (name.startsWith(QLatin1String("Memovane Due"))) {
            // Setting a time is refused, naming it, and writes nothing over it.
            const core::FileResult set = due->setDue(0, QDateTime::currentDateTimeUtc().addDays(1));
            QVERIFY(!set.ok);
            QVERIFY2(set.error.contains(QDir::toNativeSeparators(path)), qPrintable(set.error));
        }
        if (name.startsWith(QLatin1String("Memovane Archive"))) {
            fixture->openArchive();
            const core::FileResult deleted = fixture->noteSlots.deleteNote(1, QString());
            QVERIFY(!deleted.ok);
            QVERIFY2(deleted.error.contains(QDir::toNativeSeparators(path)), qPrintable(deleted.error));
            reported << deleted.error;
            QVERIFY(fixture->dir.exists(testsupport::noteFile(2)));
        }
        fixture->bar->shutdown(ui::BarWindow::Ending::Interactive);
        journal->flushNow();
    }
    QVERIFY(identityOf(path) == before);
    QCOMPARE(fixture->dir.read(testsupport::noteFile(1)), QByteArray("0\r\n0\r\n0\r\n400\r\n400\r\nsaved and typed"));
    // The journal's failures arrive from its thread.
    QTRY_VERIFY2_WITH_TIMEOUT(!(reported + told()).filter(name).isEmpty(), qPrintable((reported + told()).join(u'\n')), 1000);
}

void TestHostileFolder::journalPipeInTheDataFolder_data()
{
    QTest::addColumn<bool>("acrossFileSystems");
    QTest::newRow("journals on the same file system") << false;
    QTest::newRow("journals on another file system") << true;
}

// A pipe under a journal's name in the data folder, where this machine keeps no journals: the start
// moves journals found there into its own folder, but neither waits on the pipe nor moves it, also
// where the move across file systems is a copy; it names the pipe where it is.
void TestHostileFolder::journalPipeInTheDataFolder()
{
    QFETCH(bool, acrossFileSystems);
    const QTemporaryDir state(acrossFileSystems ? QStringLiteral("/dev/shm/memovane-state-XXXXXX") : QString());
    struct stat stateFolder = {}, dataFolder = {};
    if (!state.isValid() || ::stat(QFile::encodeName(state.path()).constData(), &stateFolder) != 0)
        QSKIP("no folder for the journals could be made (/dev/shm for another file system)");
    QVERIFY(::stat(QFile::encodeName(fixture->noteSlots.folder().path()).constData(), &dataFolder) == 0);
    if (acrossFileSystems && stateFolder.st_dev == dataFolder.st_dev)
        QSKIP("/dev/shm is on the data folder's file system here");
    const QString path = fixture->dir.file(core::JournalFile::fileName(2));
    make(path, Thing::Pipe);
    const Identity before = identityOf(path);
    {
        Watchdog dog("moving the journals out of the data folder", 30, 256);
        startProgram(state.path());
    }
    QVERIFY(identityOf(path) == before);
    const QStringList moved = QDir(state.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QVERIFY2(moved.isEmpty(), qPrintable(moved.join(u' ')));
    QVERIFY2(!told().filter(QDir::toNativeSeparators(path)).isEmpty(), qPrintable(told().join(u'\n')));
}

QTEST_MAIN(TestHostileFolder)
#include "tst_hostilefolder.moc"
