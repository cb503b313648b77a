#include "bar/Notes.h"
#include "platform/Termination.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("memovane"));
    // The bar may be hidden or not yet shown while other windows close; the program ends only
    // through the bar's Unload.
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

    Notes::instance();
    return app.exec();
}
