// The floor for any Qt Widgets program. Without arguments: a window laid out like the bar, 20
// buttons of 25 x 25 pixels. With "notes": 20 frameless windows that stay on top, each with a text
// box holding the text given after it, placed like the benchmark's notes. With "file PATH": one such
// window whose text box holds that file's text (read as Latin-1, its line ends as they are), the
// floor for a note of any size.
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 1 && args.at(1) == QLatin1String("notes")) {
        const QString text = args.value(2);
        for (int i = 0; i < 20; ++i) {
            auto *w = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
            w->setAttribute(Qt::WA_ShowWithoutActivating);
            w->setWindowTitle(QStringLiteral("Bare Qt note"));
            w->setGeometry(10 + i % 5 * 220, 10 + i / 5 * 167, 209, 156);
            auto *box = new QPlainTextEdit(text, w);
            box->setGeometry(3, 27, 203, 126);
            w->show();
        }
        return app.exec();
    }
    if (args.size() > 2 && args.at(1) == QLatin1String("file")) {
        auto *w = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->setWindowTitle(QStringLiteral("Bare Qt note"));
        w->setGeometry(10, 10, 209, 156);
        auto *box = new QPlainTextEdit(w);
        box->setGeometry(3, 27, 203, 126);
        {
            QFile file(args.at(2));
            if (!file.open(QIODevice::ReadOnly))
                return 1;
            // The bytes go before the text is handed over, as a careful program would do.
            QString text = QString::fromLatin1(file.readAll());
            box->setPlainText(text);
        }
        w->show();
        return app.exec();
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt"));
    window.setFixedSize(552, 47);
    for (int i = 0; i < 20; ++i)
        (new QPushButton(QString::number(i + 1), &window))->setGeometry(8 + 25 * i, 16, 25, 25);
    window.show();
    return app.exec();
}
