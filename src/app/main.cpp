#include "app/StartRoutine.h"
#include "desktop/QtPlatform.h"
#include "desktop/Termination.h"
#include "ui/BarWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    desktop::selectQtPlatform();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("memovane"));
    // The bar may be hidden or not yet shown while other windows close (the splash among them);
    // the program ends through the bar's shutdown, or in the start routine when another copy runs.
    QApplication::setQuitOnLastWindowClosed(false);

    StartRoutine routine(readCommandLine(core::commandLineText(QCoreApplication::arguments())));
    desktop::onTermination([&routine] {
        if (BarWindow *bar = routine.bar())
            bar->shutdown(BarWindow::Ending::Silent);
        else
            QCoreApplication::exit(0);
    });
    desktop::onSessionSave([&routine] {
        if (BarWindow *bar = routine.bar())
            bar->saveForSession();
    });

    routine.begin();
    return app.exec();
}
