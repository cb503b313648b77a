// Types into note 1 at a steady pace, through the journal as a note window feeds it, until it is
// killed. journal_child FOLDER INTERVAL_MS: prints "go" once typing starts, then after every
// keystroke "n t" (n keystrokes so far, t the CLOCK_MONOTONIC time in ns, taken after the journal
// was told).
#include "TypingSequence.h"

#include "core/NoteJournal.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <functional>
#include <unistd.h>

namespace {
// The written bytes reach the pipe before the next keystroke: a kill cannot lose them.
void say(const QByteArray &line)
{
    const char *data = line.constData();
    qsizetype left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size_t(left));
        if (n <= 0)
            return;
        data += n;
        left -= n;
    }
}

qint64 monotonicNs()
{
    timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// One keystroke every interval; `type` gets the keystroke's number and the text after it. Driving
// a real note window instead means a `type` that sends the key to it.
void typeSteadily(int intervalMs, std::function<void(int n, const QString &text)> type)
{
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(intervalMs);
    auto n = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        ++*n;
        type(*n, typing::textAfter(*n));
        say(QByteArray::number(*n) + ' ' + QByteArray::number(monotonicNs()) + '\n');
    });
    timer->start();
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: journal_child FOLDER INTERVAL_MS\n");
        return 2;
    }
    NoteJournal journal(QString::fromLocal8Bit(argv[1]));
    QObject::connect(&journal, &NoteJournal::writeFailed, [](const QString &error) {
        std::fprintf(stderr, "journal_child: %s\n", qPrintable(error));
        QCoreApplication::exit(1);
    });
    typeSteadily(std::atoi(argv[2]), [&](int n, const QString &text) {
        journal.update(0, typing::recordAfter(n), text);
    });
    say("go\n");
    return app.exec();
}
