#pragma once
// What the command line asks for before any window exists: --help and --version, answered here; a
// command for the running copy (which this copy carries out itself once started, when none runs);
// or, for any other arguments, the bar's auto-hide (core/AutoHideRequest).
#include "core/InstanceProtocol.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace core {

// One thing a later copy asks of the running one, as the command line names it.
struct CopyCommand {
    enum class Kind {
        Open,        // note `note` (1 to 20), with the keyboard in it
        New,         // the first free slot, holding `text` (or the clipboard's text)
        Show,        // the bar, with the keyboard
        HideNotes,   // every open note out of sight
        ShowNotes,   // and back
        ToggleNotes, // the one or the other
        Find,        // the bar's find field, holding `text`: the notes that hold it marked
    };
    Kind kind = Kind::Show;
    int note = 0;
    QString text;
    bool fromClipboard = false;
    bool operator==(const CopyCommand &other) const
    {
        return kind == other.kind && note == other.note && text == other.text && fromClipboard == other.fromClipboard;
    }
};

// What goes over the one-copy channel for a command, and back; none for words this build does not
// know, or a note number out of range.
instanceprotocol::Command toRequest(const CopyCommand &command);
std::optional<CopyCommand> fromRequest(const instanceprotocol::Command &request);

struct CommandLineAnswer {
    enum class Action {
        Run,   // the program runs; with `command` when one was given
        Print, // write text to the standard output and end with status 0
        Fail,  // write text to the error output and end with status 2
    };
    Action action = Action::Run;
    QString text;
    std::optional<CopyCommand> command;
};

// arguments as in argv, the program's path first. The first --help or --version among them
// decides. Otherwise a command counts only as the first argument, and alone with its own value;
// any other arguments keep their old meaning, auto-hide.
CommandLineAnswer answerCommandLine(const QStringList &arguments);

QString versionText();
QString usageText();

} // namespace core
