// The costs that grow with the work: a large note (keystroke, opening, saving, the journal's
// writes) and a large archive (a step, a walk, memory, a delete), each beside its floor. Built
// against this tree, and with MEMOVANE_BEFORE against the tree of an earlier version, so that
// bench/scale/run.sh prints both from the same source. One measurement per start:
//
//   bench_scale keystroke BYTES [lines|line|nospace]  keystroke to paint, the note window and a bare QPlainTextEdit
//   bench_scale open BYTES [lines|line|nospace [N]]  opening the note; setText and text() at that size
//   bench_scale save BYTES                  the save click, and write + fdatasync + rename of the same bytes
//   bench_scale journal BYTES SECONDS [with-fill]  bytes the process writes per second while typing 20 keys a second
//   bench_scale fill BYTES                  a long note's text going in after its window is shown: how long,
//                                           and how late a 10 ms timer fires meanwhile
//   bench_scale archive RECORDS             the archive window: steps, the walk, RSS; delete and floors
//
// Prints "name value unit" lines; times are medians in microseconds unless named otherwise.
#include "core/archive/ArchiveFile.h"
#include "core/notes/NoteFile.h"
#include "core/journal/NoteJournal.h"
#include "core/notes/NoteSlots.h"
#include "ui/ArchiveWindow.h"
#include "ui/BarWindow.h"
#include "ui/NoteWindow.h"
#include "ui/widgets/NoteTextEdit.h"

#include "FairBox.h"

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

double nowUs()
{
    timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double mean(const std::vector<double> &v)
{
    double s = 0;
    for (double x : v)
        s += x;
    return v.empty() ? 0 : s / double(v.size());
}

void print(const char *name, double value, const char *unit)
{
    std::printf("%s %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

long statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}

long long writtenBytes()
{
    QFile f(QStringLiteral("/proc/self/io"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// A note of `size` characters: lines of 62 and CR LF; or one line of words; or one line of
// letters without a space.
enum class Shape { Lines, Line, NoSpace };
QString noteOf(qsizetype size, Shape shape)
{
    if (shape == Shape::NoSpace)
        return QString(size, QLatin1Char('x'));
    if (shape == Shape::Line) {
        QString text(size, QLatin1Char('w'));
        for (qsizetype i = 6; i < size; i += 7)
            text[i] = QLatin1Char(' ');
        return text;
    }
    QString line;
    for (int i = 0; i < 62; ++i)
        line += (i % 7 == 6) ? QLatin1Char(' ') : QLatin1Char('a' + i % 26);
    line += QStringLiteral("\r\n");
    QString text;
    text.reserve(size);
    while (text.size() + line.size() <= size)
        text += line;
    return text + QString(size - text.size(), QLatin1Char('y'));
}

void press(QWidget *target, int key, const QString &text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QApplication::sendEvent(target, &up);
}

// The versions differ in how a data folder is handed over.
struct Folder {
    QTemporaryDir dir;
    Folder() { qputenv("MEMOVANE_DATA_DIR", QFile::encodeName(dir.path())); }
    QString path() const { return dir.path(); }
    QString file(const QString &name) const { return dir.filePath(name); }
#ifdef MEMOVANE_BEFORE
    std::unique_ptr<core::NoteSlots> makeSlots() const { return std::make_unique<core::NoteSlots>(); }
    std::unique_ptr<core::NoteJournal> journal() const { return std::make_unique<core::NoteJournal>(path()); }
#else
    std::unique_ptr<core::NoteSlots> makeSlots() const { return std::make_unique<core::NoteSlots>(core::DataFolder(path())); }
    std::unique_ptr<core::NoteJournal> journal() const { return std::make_unique<core::NoteJournal>(core::DataFolder(path())); }
#endif
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray noteFile(const QString &text)
{
    return "0\r\n0\r\n1\r\n1500\r\n1500\r\n" + text.toLatin1();
}

// The length of the document a note's text makes (its CR LFs one character each, and the
// document's final paragraph end).
int documentLength(const QString &text)
{
    return int(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).size()) + 1;
}

// The floor's box, shown first and then given the text 64 K characters at a time, as the fastest
// way Qt has to put a long text into a box already on screen.
QPlainTextEdit *fairBoxFilled(QWidget *window, QString text, bool anywhere)
{
    QPlainTextEdit *box = bench::makeFairBox(window, anywhere);
    window->show();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    qsizetype at = 0;
    bench::fillInOneBlock(box, [&](QString *piece) {
        if (at >= text.size())
            return false;
        *piece = text.mid(at, 64 * 1024);
        at += piece->size();
        return true;
    });
    return box;
}

// Keystroke to paint: a letter typed, then erased, in turn, each followed by the events it
// causes (the journal's hand-off among them) and an immediate repaint.
void keystroke(qsizetype size, Shape shape)
{
    Folder folder;
    writeFile(folder.file(QStringLiteral("Memovane 1.txt")), noteFile(noteOf(size, shape)));
    auto notes = folder.makeSlots();
    notes->load();
    auto journal = folder.journal();
    const int length = documentLength(noteOf(size, shape));
    const auto run = [length](QWidget *window, QPlainTextEdit *target, const char *name) {
        window->show();
        // A long note takes its text just after it is shown: that is opening, not typing.
        const double give = nowUs() + 30e6;
        while (target->document()->characterCount() < length && nowUs() < give)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double settled = nowUs() + 300e3;
        while (nowUs() < settled)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        target->moveCursor(QTextCursor::End);
        // What a key paints is the box's text, its viewport, which is opaque: the same in both,
        // and nothing of the window around it (whose buttons reach over the box's frame).
        target->viewport()->repaint();
        // For a second and a half at least, so that the journal's hand-offs fall in the run.
        std::vector<double> times;
        const double end = nowUs() + 1.5e6;
        for (int i = 0; i < 6 || (nowUs() < end && i < 20000); ++i) {
            const double t = nowUs();
            if (i % 2)
                press(target, Qt::Key_Backspace, QString());
            else
                press(target, Qt::Key_unknown, QStringLiteral("a"));
            QCoreApplication::processEvents();
            target->viewport()->repaint();
            times.push_back(nowUs() - t);
        }
        print((std::string(name) + "_median").c_str(), median(times), "us");
        print((std::string(name) + "_mean").c_str(), mean(times), "us");
        print((std::string(name) + "_max").c_str(), *std::max_element(times.begin(), times.end()), "us");
    };
    // BENCH_ONLY=note or bare runs one of the two (for a profile of it alone).
    const QByteArray only = qgetenv("BENCH_ONLY");
    if (only != "bare") {
        auto *window = new ui::NoteWindow(*notes, 0);
        window->setJournal(journal.get());
        auto *text = window->findChild<ui::NoteTextEdit *>(QStringLiteral("text"));
        text->moveCursor(QTextCursor::End);
        run(window, text, "keystroke");
        delete window;
    }
    journal->discardAll();
    if (only != "note") {
        QWidget window;
        window.setGeometry(bench::fairNoteGeometry().window);
        QPlainTextEdit *bare = fairBoxFilled(&window, noteOf(size, shape), shape == Shape::NoSpace);
        bare->moveCursor(QTextCursor::End);
        run(&window, bare, "bare_keystroke");
    }
}

// Opening the saved note (the window made, shown and painted), beside a bare QPlainTextEdit
// given the same text; then what one call of setText and text() costs at this size.
void open(qsizetype size, Shape shape, int repetitions)
{
    Folder folder;
    const QString text = noteOf(size, shape);
    writeFile(folder.file(QStringLiteral("Memovane 1.txt")), noteFile(text));
    auto notes = folder.makeSlots();
    notes->load();
    std::vector<double> window, bare, set, setFile, get;
    for (int i = 0; i < repetitions; ++i) {
        double t = nowUs();
        auto *w = new ui::NoteWindow(*notes, 0);
        w->showOnTop();
        w->repaint();
        window.push_back(nowUs() - t);
        auto *edit = w->findChild<ui::NoteTextEdit *>(QStringLiteral("text"));
        t = nowUs();
        edit->setText(text);
        set.push_back(nowUs() - t);
#ifndef MEMOVANE_BEFORE
        // What the window does with a long note: its text taken from the file's bytes in pieces.
        const QByteArray bytes = noteFile(text);
        t = nowUs();
        edit->setFileText(core::noteTextBytes(bytes));
        setFile.push_back(nowUs() - t);
#endif
        t = nowUs();
        const QString back = edit->text();
        get.push_back(nowUs() - t);
        if (back.size() != text.size())
            qFatal("text() gave %lld characters for %lld", qint64(back.size()), qint64(text.size()));
        delete w;

        t = nowUs();
        auto *plain = new QWidget;
        plain->setGeometry(bench::fairNoteGeometry().window);
        // Left to look for word boundaries, a bare box takes minutes over a megabyte without one.
        fairBoxFilled(plain, text, shape == Shape::NoSpace);
        plain->repaint();
        bare.push_back(nowUs() - t);
        delete plain;
    }
    print("open", median(window), "us");
    print("bare_open", median(bare), "us");
    print("settext", median(set), "us");
    if (!setFile.empty())
        print("setfiletext", median(setFile), "us");
    print("text", median(get), "us");
}

// The user's save: a click on the save button, then on yellow, to the file renamed into place;
// the floor writes the same bytes to a temporary, flushes and renames it.
void save(qsizetype size)
{
    Folder folder;
    auto notes = folder.makeSlots();
    ui::BarWindow bar(*notes, AutoHideRequest{});
    bar.start();
    const QString text = noteOf(size, Shape::Lines);
    std::vector<double> clicks;
    for (int i = 0; i < 7; ++i) {
        QTest::mouseClick(bar.findChild<QPushButton *>(QStringLiteral("noteButton1")), Qt::LeftButton);
        ui::NoteWindow *w = bar.noteWindow(0);
        w->setText(text + QString::number(i));
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("saveButton")), Qt::LeftButton);
        QWidget *yellow = w->findChild<QPushButton *>(QStringLiteral("importanceChoice1"));
        const double t = nowUs();
        QTest::mouseClick(yellow, Qt::LeftButton);
        clicks.push_back(nowUs() - t);
        if (bar.isNoteOpen(0))
            qFatal("the click did not save");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    print("save_click", median(clicks), "us");
    const QByteArray bytes = noteFile(text);
    std::vector<double> floor;
    for (int i = 0; i < 7; ++i) {
        const double t = nowUs();
        const QByteArray tmp = QFile::encodeName(folder.file(QStringLiteral(".floor.tmp")));
        const int fd = ::open(tmp.constData(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fdatasync(fd) != 0)
            qFatal("floor write failed");
        ::close(fd);
        ::rename(tmp.constData(), QFile::encodeName(folder.file(QStringLiteral("floor.txt"))).constData());
        floor.push_back(nowUs() - t);
    }
    print("save_floor", median(floor), "us");
}

// Runs the events until the window's box holds the whole note (a long one goes in after the map).
void waitForFill(ui::NoteTextEdit *edit, int length)
{
    const double give = nowUs() + 30e6;
    while (edit->document()->characterCount() < length && nowUs() < give)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (edit->document()->characterCount() < length)
        qFatal("the note's text did not go in");
}

// Typing at 20 keys a second into a journaled note: the process's bytes written per second. Timed
// once the long note's text is in and has settled; with `withFill` from the window's show, the fill
// and the first change's whole journal inside the time.
void journalRate(qsizetype size, int seconds, bool withFill)
{
    Folder folder;
    const QString note = noteOf(size, Shape::Lines);
    writeFile(folder.file(QStringLiteral("Memovane 1.txt")), noteFile(note));
    auto notes = folder.makeSlots();
    notes->load();
    auto journal = folder.journal();
    auto *window = new ui::NoteWindow(*notes, 0);
    window->setJournal(journal.get());
    auto *text = window->findChild<ui::NoteTextEdit *>(QStringLiteral("text"));
    long long before = writtenBytes();
    double start = nowUs();
    window->showOnTop();
    if (!withFill) {
        waitForFill(text, documentLength(note));
        const double settled = nowUs() + 0.5e6;
        while (nowUs() < settled)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        text->moveCursor(QTextCursor::End);
        // The first change writes the whole journal, as every version does; what is timed is the
        // typing that follows.
        press(text, Qt::Key_unknown, QStringLiteral("a"));
        const double settle = nowUs() + 1e6;
        while (nowUs() < settle)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        journal->flushNow();
        before = writtenBytes();
        start = nowUs();
    }
    QEventLoop loop;
    QTimer timer;
    int n = 0;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        press(text, Qt::Key_unknown, QString(QLatin1Char('a' + n++ % 26)));
        if (nowUs() - start >= seconds * 1e6) {
            timer.stop();
            loop.quit();
        }
    });
    timer.start(50);
    loop.exec();
    journal->flushNow();
    const double elapsed = (nowUs() - start) / 1e6;
    print(withFill ? "journal_with_fill_bytes_per_s" : "journal_bytes_per_s", double(writtenBytes() - before) / elapsed, "B/s");
    print(withFill ? "typed_keys_with_fill_per_s" : "typed_keys_per_s", n / elapsed, "keys/s");
    delete window;
    journal->discardAll();
}

// A long note's text going in after its window is shown: from the show to the whole text in the
// box, and how late a 10 ms timer fires meanwhile (the longest the GUI is held at once).
void fill(qsizetype size)
{
    Folder folder;
    const QString note = noteOf(size, Shape::Lines);
    writeFile(folder.file(QStringLiteral("Memovane 1.txt")), noteFile(note));
    auto notes = folder.makeSlots();
    notes->load();
    auto journal = folder.journal();
    auto *window = new ui::NoteWindow(*notes, 0);
    window->setJournal(journal.get());
    auto *text = window->findChild<ui::NoteTextEdit *>(QStringLiteral("text"));
    const int length = documentLength(note);
    double filledAt = -1, firstTextAt = -1;
    QObject::connect(text->document(), &QTextDocument::contentsChange, text, [&] {
        const int count = text->document()->characterCount();
        if (firstTextAt < 0 && count > 1 && text->isVisible())
            firstTextAt = nowUs();
        if (filledAt < 0 && count >= length)
            filledAt = nowUs();
    });
    double last = 0, latest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
        const double t = nowUs();
        latest = std::max(latest, t - last - 10e3);
        last = t;
    });
    tick.setTimerType(Qt::PreciseTimer);
    const double start = nowUs();
    window->showOnTop();
    last = nowUs();
    tick.start(10);
    const double give = nowUs() + 30e6;
    while (filledAt < 0 && nowUs() < give)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // One tick more, which the last piece may have held up.
    const double after = nowUs() + 30e3;
    while (nowUs() < after)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    if (filledAt < 0)
        qFatal("the note's text did not go in");
    print("fill_ms", (filledAt - start) / 1e3, "ms");
    print("fill_first_text_ms", (firstTextAt - start) / 1e3, "ms");
    print("fill_timer_late_max_ms", latest / 1e3, "ms");
    delete window;
    journal->discardAll();
}

// Written a few hundred records at a time: a buffer of the whole file, freed before the window
// opens, would still move glibc's mmap threshold up to its size, and the window's memory would
// then be measured in a heap that keeps what it frees.
void writeArchive(const QString &path, int records)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray part;
    for (int i = 0; i < records; ++i) {
        const core::NoteRecord r{qint16(i % 8), qint16(i % 3), qint16(i % 4), qint16(i % 15000), qint16(i % 9000)};
        part += core::formatRecord(QStringLiteral("3/5/24 at 2:07:37 PM"), r,
                                   QStringLiteral("Note %1: call the plumber\r\nbuy milk on the way home").arg(i));
        if (part.size() > 32 * 1024 || i == records - 1) {
            if (f.write(part) != part.size())
                qFatal("cannot write %s", qPrintable(path));
            part.clear();
        }
    }
}

// The archive window walked from the newest record to the oldest, a click at a time; a step is
// one click on "older". The walk of the earlier version is quadratic: at most `walkLimit`
// records are walked, and the step at the oldest is then timed as what that version's click
// does, the file read and parsed up to that record.
void archive(int records, int walkLimit)
{
    Folder folder;
    const QString path = folder.file(QStringLiteral("Memovane Archive.txt"));
    writeArchive(path, records);
    const long rssBefore = statusKb("VmRSS:");
    auto notes = folder.makeSlots();
    {
        auto *window = new ui::ArchiveWindow(*notes, [](int) { return false; });
        window->show();
        QCoreApplication::processEvents();
        auto *older = window->findChild<QPushButton *>(QStringLiteral("olderButton"));
        // The first and the last ten steps only: a time kept for each of 100,000 steps would be
        // the benchmark's own megabyte in the RSS it reports.
        std::vector<double> first, last(10);
        const int walk = std::min(records - 1, walkLimit);
        const double start = nowUs();
        for (int i = 0; i < walk; ++i) {
            const double t = nowUs();
            older->click();
            const double step = nowUs() - t;
            if (first.size() < 10)
                first.push_back(step);
            last[size_t(i) % last.size()] = step;
        }
        const double walked = nowUs() - start;
        last.resize(std::min<size_t>(size_t(walk), last.size()));
        if (walk == records - 1 && window->position() != records)
            qFatal("the walk ended at %d of %d", window->position(), records);
        print("step_newest", median(first), "us");
        if (walk == records - 1) {
            print("step_oldest", median(last), "us");
            print("walk_ms", walked / 1e3, "ms");
        } else {
            std::vector<double> oldest;
            for (int i = 0; i < 5; ++i) {
                const double t = nowUs();
                QFile f(path);
                f.open(QIODevice::ReadOnly);
                const QByteArray all = f.readAll();
                core::ShownNote shown;
                core::readRecords(all, records, &shown);
                oldest.push_back(nowUs() - t);
            }
            print("step_oldest", median(oldest), "us");
            print("walk_ms_estimated", median(oldest) / 2 * records / 1e3, "ms");
        }
        print("rss_window_open_kb", double(statusKb("VmRSS:") - rssBefore), "kB");
        print("rss_kb", double(statusKb("VmRSS:")), "kB");
        delete window;
    }
    // Floors: the file read and its lines counted (memchr), and a prepend with the same durability.
    std::vector<double> scan, prepend, removal;
    for (int i = 0; i < 5; ++i) {
        double t = nowUs();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray all = f.readAll();
        qsizetype lines = 0;
        for (const char *p = all.constData(), *end = p + all.size(); (p = static_cast<const char *>(std::memchr(p, '\r', size_t(end - p)))); ++p)
            ++lines;
        scan.push_back(nowUs() - t);
        if (lines == 0 && records > 0)
            qFatal("no lines");
        t = nowUs();
        const QByteArray tmp = QFile::encodeName(path + QStringLiteral(".floor"));
        const int fd = ::open(tmp.constData(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0600);
        const QByteArray front = core::formatRecord(QStringLiteral("3/5/24 at 2:07:37 PM"), core::NoteRecord{}, QStringLiteral("a deleted note"));
        if (fd < 0 || ::write(fd, front.constData(), size_t(front.size())) != front.size()
            || ::write(fd, all.constData(), size_t(all.size())) != all.size() || ::fdatasync(fd) != 0)
            qFatal("floor prepend failed");
        ::close(fd);
        ::rename(tmp.constData(), QFile::encodeName(path).constData());
        prepend.push_back(nowUs() - t);
    }
    for (int i = 0; i < 5; ++i) {
        notes->setRecord(0, core::NoteRecord{});
        const double t = nowUs();
        const core::FileResult r = notes->deleteNote(0, QStringLiteral("a deleted note"));
        removal.push_back(nowUs() - t);
        if (!r)
            qFatal("delete failed: %s", qPrintable(r.error));
    }
    print("scan_floor", median(scan), "us");
    print("delete", median(removal), "us");
    print("prepend_floor", median(prepend), "us");
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.qobject.connect=false\nqt.qpa.*=false"));
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString what = args.value(0);
    const qsizetype n = args.value(1).toLongLong();
    const Shape shape = args.value(2) == QLatin1String("nospace") ? Shape::NoSpace
                        : args.value(2) == QLatin1String("line")  ? Shape::Line
                                                                   : Shape::Lines;
    if (what == QLatin1String("keystroke"))
        keystroke(n, shape);
    else if (what == QLatin1String("open"))
        open(n, shape, args.value(3, QStringLiteral("5")).toInt());
    else if (what == QLatin1String("save"))
        save(n);
    else if (what == QLatin1String("journal"))
        journalRate(n, args.value(2).toInt(), args.value(3) == QLatin1String("with-fill"));
    else if (what == QLatin1String("fill"))
        fill(n);
    else if (what == QLatin1String("archive"))
        archive(int(n), args.value(2, QStringLiteral("100000000")).toInt());
    else {
        std::fprintf(stderr, "usage: bench_scale keystroke|open|save|journal|fill|archive N [...]\n");
        return 2;
    }
    return 0;
}
