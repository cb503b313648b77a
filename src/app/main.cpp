#include "app/StartRoutine.h"
#include "core/CommandLine.h"
#include "core/files/DataFolder.h"
#include "desktop/Messages.h"
#include "desktop/QtPlatform.h"
#include "desktop/Termination.h"
#include "desktop/Translations.h"
#include "desktop/Units.h"
#include "ui/BarWindow.h"

#include <QApplication>
#include <cstdio>
#include <optional>

int main(int argc, char *argv[])
{
    // Answered before any display or other copy is looked for, so they work anywhere.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    core::CommandLineAnswer answer = core::answerCommandLine(arguments);
    if (answer.action != core::CommandLineAnswer::Action::Run) {
        // A core application needs no display: enough for the usage in the user's language.
        QCoreApplication console(argc, argv);
        desktop::installTranslations(console);
        answer = core::answerCommandLine(arguments);
        if (answer.action == core::CommandLineAnswer::Action::Fail) {
            std::fputs(answer.text.toLocal8Bit().constData(), stderr);
            return 2;
        }
        std::fputs(answer.text.toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    if (desktop::lacksDisplay()) {
        std::fputs("memovane: no display to show the bar on (DISPLAY and WAYLAND_DISPLAY are unset)\n", stderr);
        return 1;
    }
    desktop::selectQtPlatform();
    std::optional<desktop::PlatformStartGuard> starting(std::in_place);
    QApplication app(argc, argv);
    starting.reset();
    QApplication::setApplicationName(QStringLiteral("memovane"));
    desktop::installTranslations(app);
    desktop::useDesignTypeface();
    // The bar may be hidden or not yet shown while other windows close (the splash among them);
    // the program ends through the bar's shutdown, or in the start routine when another copy runs.
    QApplication::setQuitOnLastWindowClosed(false);

    // Found unusable now rather than when the first note is saved: nothing is written then.
    const core::DataFolderStart folder = core::startDataFolder();
    if (!folder.problem.isEmpty()) {
        desktop::showFailure(nullptr, folder.problem);
        return 1;
    }

    // A command holds over the old rule that any argument turns auto-hide on: a start by one
    // shows the bar.
    const AutoHideRequest autoHide =
        answer.command ? AutoHideRequest() : readCommandLine(core::commandLineText(QCoreApplication::arguments()));
    app::StartRoutine routine(folder.folder, autoHide, answer.command);
    routine.setStartNotice(folder.notice);
    desktop::onTermination([&routine] {
        if (ui::BarWindow *bar = routine.bar())
            bar->shutdown(ui::BarWindow::Ending::Silent);
        else
            QCoreApplication::exit(0);
    });
    desktop::onSessionSave([&routine] {
        if (ui::BarWindow *bar = routine.bar())
            bar->saveForSession();
    });

    routine.begin();
    return app.exec();
}
