// One step of the crash-state sweep (tests/faults/crash_states.py) through the program's own code,
// offscreen:
//   crash_child DATA prepare OP    writes what the folder holds before OP (through the writers)
//   crash_child DATA op OP         does what the program does up to OP, then OP itself, between two
//                                  markers the sweep finds in its trace; ends at once after it
//   crash_child DATA start         starts as the program does on what is left, answers every
//                                  message, prints them, then ends in order as the bar's close does
//   crash_child DATA inventory     prints what the folders hold, as JSON
//   crash_child DATA state-folder  prints (and makes) the folder of its journals
// The journals are under XDG_STATE_HOME, the lock's socket under XDG_RUNTIME_DIR: the sweep gives
// every state its own.
#include "support/Keyboard.h"

#include "app/StartRoutine.h"
#include "core/archive/ArchiveFile.h"
#include "core/AutoHideRequest.h"
#include "core/due/DueFile.h"
#include "core/due/DueTimes.h"
#include "core/sync/ConflictCopies.h"
#include "core/files/DataFolder.h"
#include "core/notes/NoteFile.h"
#include "core/journal/NoteJournal.h"
#include "core/notes/NoteSlots.h"
#include "core/notes/OptionsFile.h"
#include "core/files/StateFolder.h"
#include "desktop/Messages.h"
#include "ui/ArchiveWindow.h"
#include "ui/BarWindow.h"
#include "ui/NoteWindow.h"
#include "ui/SplashScreen.h"
#include "ui/widgets/NoteTextEdit.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

constexpr int Slot = 2; // note 3
// Words the sweep looks for: each stands for one text the user typed or saved.
const QString Saved = QStringLiteral("saved-three\r\nsecond line");
const QString Typed = QStringLiteral("typed-three \u00e9t\u00e9 \U0001F600");
const QString Archived = QStringLiteral("archived-one");
const QString Theirs = QStringLiteral("theirs-three");
// Far ahead, so that neither comes while the sweep runs.
const QDateTime EarlierDue(QDate(2031, 3, 4), QTime(5, 6, 7), Qt::UTC);
const QDateTime NewDue(QDate(2032, 8, 9), QTime(10, 11, 12), Qt::UTC);
const QString ConflictName = QStringLiteral("Memovane 3.sync-conflict-20260101-101010-ABCDEFG.txt");

[[noreturn]] void fail(const QString &why)
{
    std::fprintf(stderr, "crash_child: %s\n", qPrintable(why));
    std::fflush(stderr);
    ::_exit(3);
}

void check(const core::FileResult &result, const char *what)
{
    if (!result)
        fail(QStringLiteral("%1: %2").arg(QLatin1String(what), result.error));
}

// A call the sweep finds in the trace; on a name nothing else uses, so it counts for no kill.
void marker(const core::DataFolder &folder, const char *name)
{
    struct statfs st;
    ::statfs(QFile::encodeName(folder.filePath(QStringLiteral(".crash-marker-") + QLatin1String(name))).constData(), &st);
}

bool waitFor(const std::function<bool()> &done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

template <typename T> T *child(QWidget *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        fail(QStringLiteral("no %1 in %2").arg(name, parent->objectName()));
    return found;
}

void click(QWidget *parent, const QString &name)
{
    child<QPushButton>(parent, name)->click();
    QCoreApplication::processEvents();
}

QString earlierFolder(const core::DataFolder &folder)
{
    return folder.path() + QStringLiteral("-earlier");
}

void writeNote(const core::DataFolder &folder, int slot, const QString &text)
{
    core::NoteSlots noteSlots(folder);
    noteSlots.load();
    check(noteSlots.save(slot, text), "a note saved");
}

int prepare(const core::DataFolder &folder, const QString &op)
{
    const QDateTime when(QDate(2026, 1, 2), QTime(10, 11, 12));
    check(core::putInFront(folder, core::NoteRecord::defaultFor(0), Archived, when), "the archive");
    check(core::writeOptions(folder, 300, 200), "the options");
    writeNote(folder, Slot, Saved);
    if (op == QLatin1String("due")) {
        // Another note's time, which the write must keep.
        core::DueTimes due(folder, core::stateFolder(folder));
        due.start();
        check(due.setDue(0, EarlierDue), "a due time");
    } else if (op == QLatin1String("conflict")) {
        QFile copy(folder.filePath(ConflictName));
        if (!copy.open(QIODevice::WriteOnly) || copy.write(core::formatNoteFile(core::NoteRecord::defaultFor(Slot), Theirs)) < 0)
            fail(QStringLiteral("the conflict copy"));
    } else if (op == QLatin1String("move")) {
        // An earlier version's files beside the program; the new folder is there but empty.
        const core::DataFolder earlier(earlierFolder(folder));
        QDir().mkpath(earlier.path());
        for (const QString &name : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden)) {
            if (!QFile::rename(folder.filePath(name), earlier.filePath(name)))
                fail(QStringLiteral("moving %1 aside").arg(name));
        }
    }
    return 0;
}

int doOp(const core::DataFolder &folder, const QString &op)
{
    if (op == QLatin1String("move")) {
        marker(folder, "begin");
        const QString told = core::moveDataFiles(earlierFolder(folder), folder.path());
        marker(folder, "end");
        std::printf("%s\n", qPrintable(told));
        std::fflush(stdout);
        ::_exit(0);
    }
    if (op == QLatin1String("due")) {
        core::DueTimes due(folder, core::stateFolder(folder));
        due.start();
        marker(folder, "begin");
        const core::FileResult set = due.setDue(Slot, NewDue);
        marker(folder, "end");
        check(set, "the due time");
        ::_exit(0);
    }
    if (op == QLatin1String("conflict")) {
        core::ConflictCopies copies(folder);
        marker(folder, "begin");
        const core::ConflictCopies::Outcome outcome = copies.takeIn();
        marker(folder, "end");
        if (!outcome.failures.isEmpty())
            fail(outcome.failures.join(QLatin1Char('\n')));
        ::_exit(0);
    }

    QStringList messages;
    desktop::setMessageHook([&messages](const desktop::ShownMessage &m) { messages << m.text; });
    core::NoteJournal journal(core::stateFolder(folder));
    core::NoteSlots noteSlots(folder);
    ui::BarWindow bar(noteSlots, AutoHideRequest{});
    bar.setJournal(&journal);
    bar.start();
    const auto ended = [&](int status) {
        for (const QString &m : messages)
            std::fprintf(stderr, "crash_child: told: %s\n", qPrintable(m));
        std::fflush(stderr);
        ::_exit(status);
    };

    if (op == QLatin1String("options")) {
        marker(folder, "begin");
        const bool done = bar.shutdown(ui::BarWindow::Ending::Silent);
        marker(folder, "end");
        ended(done && messages.isEmpty() ? 0 : 1);
    }
    if (op == QLatin1String("recover") || op == QLatin1String("empty-archive")) {
        bar.showArchive();
        ui::ArchiveWindow *archive = bar.archiveWindow();
        if (!archive || !waitFor([archive] { return archive->isVisible(); }))
            fail(QStringLiteral("the archive window did not open"));
        marker(folder, "begin");
        if (op == QLatin1String("recover")) {
            click(archive, QStringLiteral("recoverButton"));
            // The first free number: note 1 the first time, note 2 when that one is taken.
            const int free = noteSlots.hasNote(0) ? 1 : 0;
            click(archive, QStringLiteral("slotChoice%1").arg(free + 1));
        } else {
            click(archive, QStringLiteral("emptyButton"));
            click(archive, QStringLiteral("confirmEmptyButton"));
        }
        marker(folder, "end");
        ended(messages.isEmpty() ? 0 : 1);
    }

    // The note's window, with what the user typed journaled and on the disk, as a kill finds it.
    bar.toggleNote(Slot);
    ui::NoteWindow *note = bar.noteWindow(Slot);
    if (!note || !waitFor([note] { return note->isVisible(); }))
        fail(QStringLiteral("note 3 did not open"));
    auto *text = child<ui::NoteTextEdit>(note, QStringLiteral("text"));
    if (op != QLatin1String("empty-save")) {
        text->selectAll();
        testsupport::pressKey(text, Qt::Key_unknown, Typed);
    } else {
        text->selectAll();
        testsupport::pressKey(text, Qt::Key_Delete, QString());
    }
    waitFor([] { return false; }, core::NoteJournal::HandOffMs + 50);
    journal.flushNow();

    marker(folder, "begin");
    if (op == QLatin1String("save")) {
        click(note, QStringLiteral("saveButton"));
        click(note, QStringLiteral("saveButton"));
    } else if (op == QLatin1String("empty-save")) {
        // An emptied box cannot be saved from its window; the close saves it, removing the file.
        if (!bar.shutdown(ui::BarWindow::Ending::Silent))
            messages << QStringLiteral("the close was called off");
    } else if (op == QLatin1String("delete")) {
        click(note, QStringLiteral("deleteButton"));
        click(note, QStringLiteral("confirmDeleteButton"));
    } else if (op == QLatin1String("close-typing")) {
        // Closed from its number with the typing unsaved: the typing goes into the archive.
        bar.toggleNote(Slot);
    } else if (op == QLatin1String("journal-append")) {
        testsupport::type(text, QStringLiteral("!"));
    } else if (op == QLatin1String("journal-rewrite")) {
        // A new record cannot be appended: the journal is written anew.
        click(note, QStringLiteral("colorButton"));
        click(note, QStringLiteral("colorChoice3"));
    } else {
        fail(QStringLiteral("unknown operation %1").arg(op));
    }
    // What the operation handed the journal's worker is done too.
    waitFor([] { return false; }, core::NoteJournal::HandOffMs + 50);
    journal.flushNow();
    marker(folder, "end");
    ended(messages.isEmpty() ? 0 : 1);
    return 0;
}

int start(const core::DataFolder &folder)
{
    QStringList messages;
    desktop::setMessageHook([&messages](const desktop::ShownMessage &m) { messages << m.text; });
    QJsonObject out;
    {
        app::StartRoutine routine(folder, AutoHideRequest{});
        routine.begin();
        ui::SplashScreen *splash = routine.splash();
        if (!splash || !waitFor([splash] { return splash->isVisible(); }))
            fail(QStringLiteral("no splash"));
        testsupport::pressKey(splash, Qt::Key_A, QStringLiteral("a"));
        if (!waitFor([&routine] { return routine.bar() != nullptr; }))
            fail(QStringLiteral("the start did not hand over"));
        ui::BarWindow *bar = routine.bar();
        QJsonObject open;
        for (int slot = 0; slot < core::NoteCount; ++slot)
            if (ui::NoteWindow *w = bar->noteWindow(slot))
                open.insert(QString::number(slot), w->text());
        out.insert(QStringLiteral("open"), open);
        // A save that fails is told on the error output and calls nothing off.
        out.insert(QStringLiteral("ended"), bar->shutdown(ui::BarWindow::Ending::Silent));
    }
    out.insert(QStringLiteral("messages"), QJsonArray::fromStringList(messages));
    std::fputs(QJsonDocument(out).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputs("\n", stdout);
    return 0;
}

QJsonArray fileNames(const QString &path)
{
    QJsonArray names;
    for (const QString &name : QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        names.append(name);
    return names;
}

int inventory(const core::DataFolder &folder)
{
    QJsonObject out;
    QJsonObject notes;
    for (int slot = 0; slot < core::NoteCount; ++slot) {
        QByteArray bytes;
        if (QFile::exists(core::noteFilePath(folder, slot)) && core::readWholeFile(core::noteFilePath(folder, slot), &bytes))
            notes.insert(QString::number(slot), core::parseNoteFile(bytes).text);
    }
    out.insert(QStringLiteral("notes"), notes);
    QJsonArray archive;
    QByteArray archiveBytes;
    if (core::readWholeFile(core::archiveFilePath(folder), &archiveBytes)) {
        for (int n = 1;; ++n) {
            core::ShownNote shown;
            const core::ReadOutcome read = core::readRecords(archiveBytes, n, &shown);
            if (read.readError || !shown.text)
                break;
            archive.append(*shown.text);
            if (read.atEnd)
                break;
        }
        out.insert(QStringLiteral("archiveWhole"), core::splitRecords(archiveBytes).records.size() == archive.size());
    }
    out.insert(QStringLiteral("archive"), archive);
    QByteArray options;
    if (core::readWholeFile(core::optionsFilePath(folder), &options))
        out.insert(QStringLiteral("options"), QString::fromLatin1(options.toHex()));
    const core::DueRead due = core::readDueFile(core::dueFilePath(folder));
    QJsonObject dueTimes;
    for (int slot = 0; slot < core::NoteCount; ++slot)
        if (const std::optional<core::DueEntry> &entry = due.entries[size_t(slot)]; entry && entry->due)
            dueTimes.insert(QString::number(slot), entry->due->toString(Qt::ISODate));
    out.insert(QStringLiteral("due"), dueTimes);
    out.insert(QStringLiteral("dueWhole"), due.error.isEmpty());
    out.insert(QStringLiteral("files"), fileNames(folder.path()));
    out.insert(QStringLiteral("earlier"), fileNames(earlierFolder(folder)));
    out.insert(QStringLiteral("journals"), fileNames(core::stateFolder(folder).path()));
    std::fputs(QJsonDocument(out).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputs("\n", stdout);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: crash_child DATA prepare|op OP | start | inventory\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const core::DataFolder folder(QFile::decodeName(argv[1]));
    const QString mode = QString::fromLatin1(argv[2]);
    const QString op = argc > 3 ? QString::fromLatin1(argv[3]) : QString();
    if (mode == QLatin1String("prepare"))
        return prepare(folder, op);
    if (mode == QLatin1String("op"))
        return doOp(folder, op);
    if (mode == QLatin1String("start"))
        return start(folder);
    if (mode == QLatin1String("inventory"))
        return inventory(folder);
    if (mode == QLatin1String("state-folder")) {
        std::printf("%s\n", qPrintable(core::stateFolder(folder).path()));
        return 0;
    }
    std::fprintf(stderr, "crash_child: unknown mode %s\n", argv[2]);
    return 2;
}
