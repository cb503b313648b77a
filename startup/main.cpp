#include "bar/Notes.h"
#include "platform/Session.h"
#include "platform/Termination.h"
#include "startup/frmSplash.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    platform::selectQtPlatform();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("memovane"));
    // The bar may be hidden or not yet shown while other windows close (the splash among them);
    // the program ends through the bar's Unload, or in the splash when another copy runs.
    QApplication::setQuitOnLastWindowClosed(false);

    platform::onTermination([] {
        if (Notes *bar = Notes::existingInstance())
            bar->Form_Unload(false);
        else
            QCoreApplication::exit(0);
    });
    platform::onSessionSave([] {
        if (Notes *bar = Notes::existingInstance())
            bar->saveForSession();
    });

    frmSplash::instance()->showCentred();
    return app.exec();
}
