#pragma once
// The two options answered before any window exists: --help and --version. Every other
// argument is left to the bar (auto-hide, and a leading number for its countdown).
#include <QString>
#include <QStringList>

namespace core {

struct CommandLineAnswer {
    enum class Action { Run, Print }; // Print: write text to the standard output and end with status 0
    Action action = Action::Run;
    QString text;
};

// arguments as in argv, the program's path first. The first --help or --version among them
// decides; anything else means the program runs.
CommandLineAnswer answerCommandLine(const QStringList &arguments);

QString versionText();
QString usageText();

} // namespace core
