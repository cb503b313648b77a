// The floors for Memovane's windows: the least Qt Widgets does to show a window set up as the
// program's own, and nothing else.
//   bench_bare_qt              a window like the bar: the bar's window flags (title, system menu,
//                              minimise and close, fixed size), 552 x 47 pixels, its 20 numbered
//                              buttons and the archive button at their places, the bar's font
//   bench_bare_qt notes TEXT   20 windows like the notes: frameless, on top, shown without
//                              activation, out of the taskbar and on every workspace (the
//                              properties set before the map, as the notes set them), 209 x 156
//                              pixels on the benchmark's grid, each with a text box like the note's
//                              (no scroll bars, wrapped at the box's width on word boundaries or
//                              anywhere, the note's font and colour, 202 x 125 at 3, 27) given TEXT
//                              before it is shown
//   bench_bare_qt file PATH    one such window whose text box holds that file's text (read as
//                              Latin-1, its line ends as they are), the floor for a note of any size
// The typeface of the first two is the program's: the design family with its stand-ins, sized in
// pixels, without kerning (and so without shaping for Latin text), set as the application's font
// so that no other typeface is loaded for the boxes' empty documents.
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstring>

namespace {
QFont designFont(int pixels)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setKerning(false);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferDefault | QFont::PreferNoShaping));
    return font;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

// The states a note puts on its window before its map, for the window manager to read as it takes
// the window on.
void markLikeNote(QWidget *w)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t *c = x11->connection();
    static const xcb_atom_t state = atom(c, "_NET_WM_STATE"), skipTaskbar = atom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                            skipPager = atom(c, "_NET_WM_STATE_SKIP_PAGER"), desktop = atom(c, "_NET_WM_DESKTOP");
    const auto id = static_cast<xcb_window_t>(w->winId());
    const xcb_atom_t states[] = {skipTaskbar, skipPager};
    xcb_change_property(c, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 2, states);
    const uint32_t everyWorkspace = 0xFFFFFFFF;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &everyWorkspace);
}

// The notes' eight colours.
const QColor NoteColors[8] = {QColor(0xFF, 0xFF, 0x80), QColor(0xFF, 0xC0, 0x80), QColor(0x80, 0xFF, 0x80),
                              QColor(0xFF, 0xC0, 0xC0), QColor(0xC0, 0xC0, 0xFF), QColor(0xFF, 0xC0, 0xFF),
                              QColor(0xC0, 0xFF, 0xFF), QColor(0xFF, 0xFF, 0xFF)};

QWidget *noteWindow(int i, QPlainTextEdit **boxOut)
{
    auto *w = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setWindowTitle(QStringLiteral("Bare Qt note"));
    w->setGeometry(10 + i % 5 * 220, 10 + i / 5 * 167, 209, 156);
    auto *box = new QPlainTextEdit(w);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    box->setFont(designFont(13));
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, NoteColors[i % 8]);
    pal.setColor(QPalette::Text, Qt::black);
    box->setPalette(pal);
    box->setGeometry(3, 27, 202, 125);
    *boxOut = box;
    return w;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 1 && args.at(1) == QLatin1String("notes")) {
        QApplication::setFont(designFont(11));
        const QString text = args.value(2);
        for (int i = 0; i < 20; ++i) {
            QPlainTextEdit *box = nullptr;
            QWidget *w = noteWindow(i, &box);
            box->setPlainText(text);
            markLikeNote(w);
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
    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                                Qt::MSWindowsFixedSizeDialogHint);
    window.setWindowTitle(QStringLiteral("Bare Qt"));
    QApplication::setFont(designFont(11));
    window.setFixedSize(552, 47);
    for (int i = 0; i < 20; ++i)
        (new QPushButton(QString::number(i + 1), &window))->setGeometry(8 + 25 * i, 16, 25, 25);
    (new QPushButton(&window))->setGeometry(512, 8, 33, 33);
    window.show();
    return app.exec();
}
