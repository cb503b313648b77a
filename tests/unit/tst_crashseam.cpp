// Every crash state of a save and a delete, reached through the file layer's seam
// (core::setCallHook) instead of strace, so that the Windows build's own writers are swept too,
// under Wine: a child of this program does the operation and ends itself at its Nth call that
// changes a file or a name, for N = 1, 2, ... until it gets through. Each time the program then
// starts on what is left as it does at a start (the notes loaded, the journals recovered, a note
// brought back saved at the close), what the folders hold is checked, and the operation is done
// again, which must succeed and leave no hidden file.
#include "core/archive/ArchiveFile.h"
#include "core/files/AtomicFile.h"
#include "core/files/FileSystem.h"
#include "core/journal/JournalRecovery.h"
#include "core/journal/NoteJournal.h"
#include "core/notes/NoteFile.h"
#include "core/notes/NoteSlots.h"

#include <QtTest>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr int Slot = 2; // note 3
constexpr int Killed = 9;
const QString Saved = QStringLiteral("saved words\r\nsecond line");
const QString Typed = QStringLiteral("typed words \u00e9t\u00e9");
const QString Archived = QStringLiteral("archived-one");

std::atomic<int> callsLeft{0};

void endAtCall(const char *)
{
    if (--callsLeft == 0)
        std::_Exit(Killed); // the call is never made, as with a kill as it is entered
}

core::DataFolder dataIn(const QString &base)
{
    return core::DataFolder(base + QStringLiteral("/d"));
}

core::DataFolder stateIn(const QString &base)
{
    return core::DataFolder(base + QStringLiteral("/s"));
}

// What a window does: the typing journaled from the version it began from, then the save (the
// journal let go once the note holds it) or the delete (the journal let go before the moved file).
bool doOperation(const QString &op, core::NoteSlots &notes, core::NoteJournal &journal)
{
    if (op == QLatin1String("save")) {
        const core::NoteWriteResult saved = notes.save(Slot, Typed);
        if (saved) {
            journal.discard(Slot);
            journal.flushNow();
        }
        return bool(saved);
    }
    return bool(notes.deleteNote(Slot, Typed, [&journal] {
        journal.discard(Slot);
        journal.flushNow();
    }));
}

int child(const QString &base, const QString &op, int stopAt)
{
    core::NoteSlots notes(dataIn(base));
    notes.load();
    core::NoteJournal journal(stateIn(base));
    journal.setFileVersion(Slot, notes.versionOf(Slot));
    journal.update(Slot, notes.record(Slot), [] { return Typed; });
    journal.flushNow();
    callsLeft = stopAt;
    core::setCallHook(endAtCall);
    const bool done = doOperation(op, notes, journal);
    core::setCallHook(nullptr);
    return done ? 0 : 3;
}

QStringList archivedTexts(const core::DataFolder &folder)
{
    QStringList texts;
    for (int n = 1;; ++n) {
        core::ShownNote shown;
        const core::ReadOutcome read = core::readArchiveFile(folder, n, &shown);
        if (read.noFile || read.readError || !shown.text)
            break;
        texts << shown.text->trimmed();
        if (read.atEnd)
            break;
    }
    return texts;
}

std::optional<QString> noteText(const core::DataFolder &folder)
{
    QByteArray bytes;
    if (!core::readWholeFile(core::noteFilePath(folder, Slot), &bytes))
        return std::nullopt;
    return core::parseNoteFile(bytes).text.trimmed();
}

QStringList hiddenFiles(const core::DataFolder &folder)
{
    return QDir(folder.path()).entryList({QStringLiteral(".Memovane*")}, QDir::Files | QDir::Hidden | QDir::System);
}
} // namespace

class TestCrashSeam : public QObject {
    Q_OBJECT
private slots:
    void everyCallKilled_data()
    {
        QTest::addColumn<QString>("op");
        QTest::newRow("save") << QStringLiteral("save");
        QTest::newRow("delete") << QStringLiteral("delete");
    }

    void everyCallKilled()
    {
        QFETCH(QString, op);
        int states = 0;
        for (int n = 1; n < 300; ++n) {
            QTemporaryDir dir;
            QVERIFY(dir.isValid());
            const core::DataFolder data = dataIn(dir.path()), state = stateIn(dir.path());
            QVERIFY(QDir().mkpath(data.path()) && QDir().mkpath(state.path()));
            QVERIFY(core::putInFront(data, core::NoteRecord::defaultFor(0), Archived, QDateTime::currentDateTime()));
            {
                core::NoteSlots notes(data);
                notes.load();
                QVERIFY(notes.save(Slot, Saved));
            }

            QProcess run;
            run.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("child"), dir.path(), op, QString::number(n)});
            QVERIFY(run.waitForFinished(60000));
            const bool through = run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
            const QByteArray at = op.toUtf8() + " killed at call " + QByteArray::number(n) + ": ";
            QVERIFY2(through || run.exitCode() == Killed, at + "the child failed: " + run.readAllStandardError());
            ++states;

            // The next start, and its orderly end.
            {
                core::NoteSlots notes(data);
                notes.load();
                core::NoteJournal journal(state);
                QList<core::JournalFile::Entry> back;
                core::JournalRecovery::run(notes, journal, data, [&back](const core::JournalFile::Entry &entry) {
                    back << entry;
                    return true;
                });
                for (const core::JournalFile::Entry &entry : back) {
                    notes.setRecord(entry.slot, entry.record);
                    QVERIFY2(notes.save(entry.slot, entry.text), at + "the brought-back note could not be saved");
                    journal.discard(entry.slot);
                }
                journal.discardAll();
            }
            const std::optional<QString> note = noteText(data);
            const QStringList archive = archivedTexts(data);
            const int typedRecords = int(archive.count(Typed));
            QVERIFY2(archive.contains(Archived), at + "the archive lost its record");
            QVERIFY2(typedRecords <= 1, at + QByteArray::number(typedRecords) + " records of the typing");
            if (op == QLatin1String("save")) {
                QVERIFY2(note == Typed, at + "note 3 holds " + note.value_or(QStringLiteral("nothing")).toUtf8());
            } else if (note) {
                // Not deleted: the note with its typing, and no record of it.
                QVERIFY2(*note == Typed && typedRecords == 0, at + "the deleted note came back holding " + note->toUtf8());
            } else {
                QVERIFY2(typedRecords == 1, at + "note 3 is gone and its typing is not in the archive");
            }
            const QStringList journals = QDir(state.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            QVERIFY2(journals.isEmpty(), at + "left after an orderly end: " + journals.join(u' ').toUtf8());

            // Done again.
            {
                core::NoteSlots notes(data);
                notes.load();
                core::NoteJournal journal(state);
                QVERIFY2(doOperation(op, notes, journal), at + "done again, it failed");
            }
            QVERIFY2(hiddenFiles(data).isEmpty(), at + "done again, left " + hiddenFiles(data).join(u' ').toUtf8());
            if (through)
                break;
        }
        qInfo("%s: %d states (a kill at each of its calls that change a file or a name, and the operation done)",
              qPrintable(op), states);
        QVERIFY2(states > 5, "the seam stopped too few calls");
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "child") == 0)
        return child(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]), std::atoi(argv[4]));
    TestCrashSeam test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashseam.moc"
