// A child types into note 1's window, which keeps its journal, and is killed with SIGKILL at a
// random moment; after every kill the journal must hold the text and record of one keystroke, no older
// than the last keystroke made HandOffLimit before the kill, and never be torn. Trials run in
// parallel, each in its own folder. Another child deletes a typed-into note and is killed once its
// file is gone: the next start must not bring the note back.
#include "TypingSequence.h"

#include "core/journal/JournalFile.h"
#include "core/journal/JournalRecovery.h"
#include "core/journal/NoteJournal.h"
#include "core/archive/ArchiveFile.h"
#include "core/notes/NoteFile.h"
#include "core/notes/NoteSlots.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <ctime>
#include <mutex>
#include <optional>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {
constexpr int IntervalMs = 20;          // 50 keystrokes a second
constexpr qint64 HandOffLimitNs = 200'000'000;
constexpr int LongestRunMs = 1500;
constexpr int FreedBeforeMs = 500;
// On the full disk the kill may come this much later, so that half the kills find the room back
// for longer than the journal's retry time.
constexpr int LongestFullDiskRunMs = FreedBeforeMs + 2500;
// Room back, the journal's next try, and its hand-off.
constexpr qint64 RetryLimitNs = qint64(core::NoteJournal::RetryMs + 250) * 1000000;

int trialCount()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("MEMOVANE_FAULT_KILLS", &ok);
    return ok && n > 0 ? n : 240;
}

qint64 monotonicNs()
{
    timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

struct Trial {
    QString failure; // empty when the journal was right
    int typed = 0;   // keystrokes the child made
    int kept = 0;    // keystrokes the journal holds
    qint64 oldestLostAgeNs = 0; // how long before the kill the first lost keystroke was made
    bool caughtUp = false;      // on a full disk: killed after the room came back and the retry time passed
};

// Reads the child's lines until "go" (when waitForGo) or the end of the pipe.
bool readLines(int fd, QByteArray *out, bool waitForGo)
{
    char buffer[4096];
    for (;;) {
        if (waitForGo && out->contains("go\n"))
            return true;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0)
            return false;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return !waitForGo;
        out->append(buffer, n);
    }
}

// Fills the filesystem of `folder` until a write is refused; false when nothing could be written.
bool fill(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(1024, 'x');
    while (f.write(block) == block.size()) {
    }
    return true;
}

// A small tmpfs over the trial's folder, full from the start; taken away with the object.
class FullDisk {
public:
    explicit FullDisk(const QString &folder) : m_folder(QFile::encodeName(folder))
    {
        m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") == 0;
        if (m_mounted && !fill(filler()))
            m_mounted = false;
    }
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    bool isMounted() const { return m_mounted; }
    QString filler() const { return QFile::decodeName(m_folder) + QStringLiteral("/filler"); }
    void free() { QFile::remove(filler()); }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

Trial runTrial(std::mt19937 &random, bool fullDisk)
{
    Trial t;
    QTemporaryDir dir;
    if (!dir.isValid())
        return {QStringLiteral("no temporary folder")};
    std::optional<FullDisk> full;
    if (fullDisk) {
        full.emplace(dir.path());
        if (!full->isMounted())
            return {QStringLiteral("cannot mount a full tmpfs")};
    }
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {QStringLiteral("no pipe")};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray interval = QByteArray::number(IntervalMs);
    char *argv[] = {const_cast<char *>(JOURNAL_CHILD), const_cast<char *>(folder.constData()),
                    const_cast<char *>(interval.constData()), const_cast<char *>(fullDisk ? "--full-disk" : nullptr),
                    nullptr};
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, JOURNAL_CHILD, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return {QStringLiteral("cannot start the child")};
    }
    QByteArray lines;
    if (!readLines(pipeFds[0], &lines, true)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ::close(pipeFds[0]);
        return {QStringLiteral("the child did not start typing")};
    }
    // On the full disk, room comes back at a random moment; the journal must catch up by itself
    // within its retry time, and the kill lands before or after that.
    qint64 freedAt = 0;
    int runUs = std::uniform_int_distribution<int>(0, LongestRunMs * 1000)(random);
    if (full) {
        const int freeUs = std::uniform_int_distribution<int>(0, FreedBeforeMs * 1000)(random);
        runUs = std::uniform_int_distribution<int>(0, LongestFullDiskRunMs * 1000)(random);
        ::usleep(useconds_t(std::min(freeUs, runUs)));
        if (freeUs <= runUs) {
            full->free();
            freedAt = monotonicNs();
        }
        runUs -= std::min(freeUs, runUs);
    }
    ::usleep(useconds_t(runUs));
    const qint64 killedAt = monotonicNs();
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    readLines(pipeFds[0], &lines, false);
    ::close(pipeFds[0]);
    if (!WIFSIGNALED(status))
        return {QStringLiteral("the child ended by itself with %1").arg(WEXITSTATUS(status))};

    // Keystroke times, by number.
    QList<qint64> madeAt{0};
    for (const QByteArray &line : lines.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            madeAt.append(parts[1].toLongLong());
    }
    t.typed = int(madeAt.size()) - 1;
    int mustKeep = 0;
    // While the disk is full nothing need be kept; once room is back, what the retry brings in.
    const bool caughtUp = !full || (freedAt > 0 && killedAt - freedAt > RetryLimitNs);
    while (caughtUp && mustKeep < t.typed && madeAt[mustKeep + 1] <= killedAt - HandOffLimitNs)
        ++mustKeep;
    t.caughtUp = full && caughtUp;

    const core::JournalFile::Scan scan = core::JournalFile::scan(core::DataFolder(dir.path()));
    for (const core::JournalFile::Damaged &d : scan.damaged)
        t.failure += QStringLiteral("torn journal %1 (%2); ").arg(d.fileName, d.reason);
    if (scan.entries.size() > 1 || (scan.entries.size() == 1 && scan.entries.first().slot != 0))
        t.failure += QStringLiteral("journals of notes that were not typed in; ");
    t.kept = -1;
    if (scan.entries.isEmpty()) {
        t.kept = 0;
    } else {
        const core::JournalFile::Entry &e = scan.entries.first();
        for (int n = t.typed; n >= 1 && t.kept < 0; --n)
            if (typing::recordAfter(n) == e.record && typing::textAfter(n) == e.text)
                t.kept = n;
        if (t.kept < 0)
            t.failure += QStringLiteral("the journal holds no keystroke's text (%1 characters); ").arg(e.text.size());
    }
    if (t.kept >= 0 && t.kept < mustKeep)
        t.failure += QStringLiteral("the journal holds keystroke %1 of %2, but %3 were made 0.2 s before the kill; ")
                         .arg(t.kept).arg(t.typed).arg(mustKeep);
    if (t.kept >= 0 && t.kept < t.typed)
        t.oldestLostAgeNs = killedAt - madeAt[t.kept + 1];
    QStringList others = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    others.removeAll(core::JournalFile::fileName(0));
    others.removeAll(core::JournalFile::fileName(0) + QLatin1String(".new"));
    others.removeAll(QStringLiteral("filler"));
    if (!others.isEmpty())
        t.failure += QStringLiteral("other files: %1; ").arg(others.join(u", "));
    if (!t.failure.isEmpty()) {
        dir.setAutoRemove(false);
        t.failure += QStringLiteral("kept in %1").arg(dir.path());
    }
    return t;
}
} // namespace

class TestJournalCrash : public QObject {
    Q_OBJECT
private slots:
    void killedWhileTyping_data();
    void killedWhileTyping();
    void killedWithinADelete();
};

void TestJournalCrash::killedWhileTyping_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("room on the disk") << false;
    QTest::newRow("disk full, then freed") << true;
}

void TestJournalCrash::killedWhileTyping()
{
    QFETCH(bool, fullDisk);
    if (fullDisk) {
        QTemporaryDir probe;
        if (!FullDisk(probe.path()).isMounted())
            QSKIP("mounting a tmpfs is not allowed here");
    }
    const int trials = trialCount();
    // The children mostly wait on their typing timer; the test runs alone (RUN_SERIAL), so even
    // two cores carry two of them without delaying a timer.
    const int workers = int(std::clamp(std::thread::hardware_concurrency() / 2, 2u, 8u));
    std::vector<Trial> results(static_cast<size_t>(trials));
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int w = 0; w < workers; ++w)
        pool.emplace_back([&, seed = QRandomGenerator::global()->generate()] {
            std::mt19937 random(seed);
            for (int i; (i = next++) < trials;)
                results[size_t(i)] = runTrial(random, fullDisk);
        });
    for (std::thread &thread : pool)
        thread.join();

    std::vector<int> lost;
    int empty = 0;
    int caughtUp = 0;
    qint64 oldestAge = 0;
    for (int i = 0; i < trials; ++i) {
        const Trial &t = results[size_t(i)];
        QVERIFY2(t.failure.isEmpty(), qPrintable(QStringLiteral("trial %1: %2").arg(i + 1).arg(t.failure)));
        lost.push_back(t.typed - t.kept);
        empty += int(t.kept == 0);
        caughtUp += int(t.caughtUp);
        oldestAge = std::max(oldestAge, t.oldestLostAgeNs);
    }
    std::sort(lost.begin(), lost.end());
    const auto typedIn = [&](double seconds) { return int(seconds * 1000 / IntervalMs); };
    qInfo("%d kills at %d keystrokes/s, %d workers: keystrokes lost median %d, max %d; oldest lost keystroke "
          "%.0f ms before the kill; %d kills before the first journal. A 4 s autosave at this pace loses up to %d "
          "(%d on average).",
          trials, 1000 / IntervalMs, workers, lost[lost.size() / 2], lost.back(), double(oldestAge) / 1e6, empty,
          typedIn(4), typedIn(2));
    if (fullDisk) {
        qInfo("%d of them after the room came back and the journal's retry time passed.", caughtUp);
        QVERIFY2(caughtUp > trials / 5, "too few kills landed after the journal could catch up");
        return;
    }
    // Kills that all land before the first journal would prove nothing.
    QVERIFY2(empty < trials / 4, "too few kills landed after the journal was written");
}

// Killed inside a delete, once the note's file is gone from its name and before anything is
// archived: the next start brings nothing back, and finishes the delete with the journal's typing.
void TestJournalCrash::killedWithinADelete()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const core::DataFolder folder(dir.path());
    {
        QFile note(core::noteFilePath(folder, 2));
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.write(core::formatNoteFile({0, 0, 0, 400, 400}, QStringLiteral("saved words")));
    }
    const QByteArray path = QFile::encodeName(dir.path());
    char *argv[] = {const_cast<char *>(DELETE_CHILD), const_cast<char *>(path.constData()), nullptr};
    pid_t pid = 0;
    QCOMPARE(::posix_spawn(&pid, DELETE_CHILD, nullptr, nullptr, argv, environ), 0);
    int status = 0;
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "the child was not killed within the delete");
    QVERIFY(!QFileInfo::exists(core::noteFilePath(folder, 2)));

    // The next start, as it reads what the run left.
    core::NoteSlots noteSlots(folder);
    noteSlots.load();
    core::NoteJournal journal(folder);
    QList<int> broughtBack;
    const core::JournalRecovery::Outcome outcome =
        core::JournalRecovery::run(noteSlots, journal, folder, [&](const core::JournalFile::Entry &entry) {
            broughtBack << entry.slot;
            return true;
        });
    QVERIFY(broughtBack.isEmpty());
    QVERIFY(outcome.isEmpty());
    QVERIFY(!noteSlots.hasNote(2));
    core::ShownNote shown;
    core::readArchiveFile(folder, 1, &shown);
    QCOMPARE(shown.text.value_or(QString()), QStringLiteral("typed words\r\n")); // each line read with its end
    QVERIFY(!QFileInfo::exists(core::temporaryFor(core::noteFilePath(folder, 2))));
}

QTEST_GUILESS_MAIN(TestJournalCrash)
#include "tst_journalcrash.moc"
