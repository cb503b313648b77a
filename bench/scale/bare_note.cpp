// The floor for a long note on screen: a frameless window on top, of a note's size and place,
// with a bare text box set up as the note's (FairBox.h), shown first and then filled from read()
// 64 KB at a time in one edit block, with nothing of the file kept beside the document.
//
//   bench_bare_note PATH    the file's text (Latin-1, its line ends as they are)
#include "FairBox.h"
#include "desktop/Units.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    desktop::useDesignTypeface();
    const QByteArray path = argv[1];
    auto *w = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setWindowTitle(QStringLiteral("Bare note"));
    w->setGeometry(bench::fairNoteGeometry().window);
    QPlainTextEdit *box = bench::makeFairBox(w);
    w->show();
    // Filled once the show is on its way, as the note takes a long text after its map.
    QTimer::singleShot(0, box, [box, path] {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            QCoreApplication::exit(1);
        char buffer[64 * 1024];
        bench::fillInOneBlock(box, [&](QString *piece) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            *piece = QString::fromLatin1(buffer, n);
            return true;
        });
        ::close(fd);
    });
    return app.exec();
}
