// Finding a word, timed from the last key: in the archive window over an archive of N records, and
// on the bar over 20 notes, one of them 10 MB. Offscreen, one measurement per process, so that each
// run's memory is its own; bench/find/run.sh runs them in turn and takes the medians.
//   bench_find make FOLDER N   an archive of N records in FOLDER, the word in the two oldest
//   bench_find archive FOLDER N WORD   prints: first_ms next_ms count_ms rss_kb
//   bench_find bar FOLDER MODE        MODE closed, open or typed; prints: find_ms enter_ms
#include "core/archive/ArchiveFile.h"
#include "core/notes/NoteFile.h"
#include "core/notes/NoteSlots.h"
#include "ui/ArchiveWindow.h"
#include "ui/BarWindow.h"
#include "ui/FindPopup.h"
#include "ui/NoteWindow.h"
#include "ui/widgets/NoteTextEdit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <cstdio>

namespace {

int fail(const char *what)
{
    std::fprintf(stderr, "bench_find: %s\n", what);
    return 1;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// As the archive benchmark makes its archives: about 100 bytes a record.
int makeArchive(const QString &folder, int records)
{
    QDir().mkpath(folder);
    QByteArray bytes;
    bytes.reserve(qsizetype(records) * 110);
    for (int i = 0; i < records; ++i) {
        const core::NoteRecord r{qint16(i % 8), qint16(i % 3), qint16(i % 4), qint16(i % 15000), qint16(i % 9000)};
        const QString text = i >= records - 2 ? QStringLiteral("Note %1: the zebra crossing\r\nby the plumber's").arg(i)
                                              : QStringLiteral("Note %1: call the plumber\r\nbuy milk on the way home").arg(i);
        bytes += core::formatRecord(QStringLiteral("3/5/24 at 2:07:37 PM"), r, text);
    }
    return writeFile(folder + QStringLiteral("/Memovane Archive.txt"), bytes) ? 0 : fail("cannot write the archive");
}

long rssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

void press(QWidget *to, Qt::Key key, const QString &text = QString())
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &down);
    QApplication::sendEvent(to, &up);
}

// Events handled until `done`, the window then painted; the milliseconds since `clock` started.
template <typename Done>
double until(const QElapsedTimer &clock, QWidget *window, Done done)
{
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (clock.elapsed() > 20000)
            return -1;
    }
    window->repaint();
    return double(clock.nsecsElapsed()) / 1e6;
}

int archive(const QString &folder, int records, const QString &word)
{
    core::NoteSlots noteSlots{core::DataFolder(folder)};
    auto *window = new ui::ArchiveWindow(noteSlots, [](int) { return false; });
    window->show();
    QTest::qWait(200);
    window->openFind();
    auto *field = window->findPopup()->findChild<QLineEdit *>(QStringLiteral("findField"));
    // The word as typed, the last key timed: a word of one letter, so that nothing was found before
    // it. Only the two oldest records hold a "z"; every record a "p".
    const int first = word == QLatin1String("z") ? records - 1 : 1;
    for (qsizetype i = 0; i + 1 < word.size(); ++i)
        press(field, Qt::Key_unknown, word.sliced(i, 1));
    QTest::qWait(200);
    QElapsedTimer clock;
    clock.start();
    press(field, Qt::Key_unknown, word.right(1));
    const double firstMs = until(clock, window, [&] { return window->position() == first; });
    clock.start();
    press(field, Qt::Key_Return);
    const double nextMs = until(clock, window, [&] { return window->position() == first + 1; });
    const double countMs = until(clock, window, [&] { return !window->isFinding(); });
    QTest::qWait(300);
    std::printf("%.3f %.3f %.3f %ld\n", firstMs, nextMs, countMs, rssKb());
    delete window;
    return firstMs < 0 || nextMs < 0 ? fail("a match never showed") : 0;
}

// Twenty notes, the first 10 MB of text; the word only in the last, so that every note is looked at.
int bar(const QString &folder, const QString &mode)
{
    QDir().mkpath(folder);
    const QByteArray header = core::formatRecordLines(core::NoteRecord::defaultFor(0));
    QByteArray big;
    while (big.size() < 10 * 1000 * 1000)
        big += "Call the plumber, then buy milk and bread on the way home.\r\n";
    if (!writeFile(folder + QStringLiteral("/Memovane 1.txt"), header + big))
        return fail("cannot write the notes");
    for (int n = 2; n <= 20; ++n)
        writeFile(folder + QStringLiteral("/Memovane %1.txt").arg(n),
                  header + QByteArray(n == 20 ? "Take the zebra to the vet\r\non Monday" : "Buy milk\r\nand bread"));
    core::NoteSlots noteSlots{core::DataFolder(folder)};
    ui::BarWindow bar(noteSlots, AutoHideRequest{});
    bar.start();
    if (mode != QLatin1String("closed")) {
        bar.toggleNote(0);
        QTest::qWait(500);
        if (mode == QLatin1String("typed")) {
            auto *text = bar.noteWindow(0)->findChild<ui::NoteTextEdit *>(QStringLiteral("text"));
            text->moveCursor(QTextCursor::End);
            press(text, Qt::Key_unknown, QStringLiteral("!"));
        }
    }
    QTest::qWait(200);
    bar.openFind();
    auto *field = bar.findPopup()->findChild<QLineEdit *>(QStringLiteral("findField"));
    press(field, Qt::Key_unknown, QStringLiteral("zebr"));
    QTest::qWait(100);
    QElapsedTimer clock;
    clock.start();
    press(field, Qt::Key_unknown, QStringLiteral("a"));
    const double findMs = until(clock, &bar, [&] { return bar.isFoundMarked(19); });
    clock.start();
    press(field, Qt::Key_Return);
    const double enterMs = until(clock, &bar, [&] { return bar.isNoteOpen(19); });
    std::printf("%.3f %.3f\n", findMs, enterMs);
    return findMs < 0 ? fail("note 20 was never marked") : 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("make"))
        return makeArchive(args[2], args[3].toInt());
    if (args.size() == 5 && args[1] == QLatin1String("archive"))
        return archive(args[2], args[3].toInt(), args[4]);
    if (args.size() == 4 && args[1] == QLatin1String("bar"))
        return bar(args[2], args[3]);
    return fail("usage: bench_find make FOLDER N | archive FOLDER N WORD | bar FOLDER closed|open|typed");
}
