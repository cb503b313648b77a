#include "app/CommandLine.h"
#include "bar/Notes.h"
#include "platform/Session.h"
#include "platform/Termination.h"
#include "desktop/Translations.h"
#include "startup/frmSplash.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    // Answered before any display or other copy is looked for, so they work anywhere.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const app::CommandLineAnswer answer = app::answerCommandLine(arguments);
    if (answer.action == app::CommandLineAnswer::Action::Print) {
        std::fputs(answer.text.toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    platform::selectQtPlatform();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("memovane"));
    desktop::installTranslations(app);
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
