#include "core/CommandLine.h"

#include "core/Version.h"
#include "core/notes/NoteNumber.h"

#include <QCoreApplication>

namespace core {

namespace {

enum class Takes { Nothing, NoteNumber, OptionalText, Text };

struct Option {
    const char *name;   // on the command line
    const char *word;   // over the channel
    CopyCommand::Kind kind;
    Takes takes;
};

// Every command, in the order --help lists them. A command that takes a word (--find WORD) is a
// row here with a Takes of its own, and a line in the usage.
constexpr Option Options[] = {
    {"--open", "open", CopyCommand::Kind::Open, Takes::NoteNumber},
    {"--new", "new", CopyCommand::Kind::New, Takes::OptionalText},
    {"--show", "show", CopyCommand::Kind::Show, Takes::Nothing},
    {"--hide-notes", "hide-notes", CopyCommand::Kind::HideNotes, Takes::Nothing},
    {"--show-notes", "show-notes", CopyCommand::Kind::ShowNotes, Takes::Nothing},
    {"--toggle-notes", "toggle-notes", CopyCommand::Kind::ToggleNotes, Takes::Nothing},
    {"--find", "find", CopyCommand::Kind::Find, Takes::Text},
};
// `--new -`: the clipboard's text, which the running copy reads from its own display.
constexpr char ClipboardWord[] = "new-clipboard";
constexpr char ClipboardArgument[] = "-";

// 1 to 20 in plain digits; 0 for anything else.
int noteNumber(const QString &text)
{
    if (text.isEmpty() || text.size() > 2)
        return 0;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    const int number = text.toInt();
    return number >= 1 && number <= NoteCount && !text.startsWith(QLatin1Char('0')) ? number : 0;
}

CommandLineAnswer failure(const QString &message)
{
    return {CommandLineAnswer::Action::Fail, QStringLiteral("memovane: ") + message + QLatin1Char('\n'), std::nullopt};
}

} // namespace

QString versionText()
{
    // The licence's own words, not translated.
    return QStringLiteral("memovane %1.%2.%3\n"
                          "Copyright (C) 2026 The Memovane developers\n"
                          "License: MIT <https://opensource.org/licenses/MIT>\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.")
        .arg(VersionMajor)
        .arg(VersionMinor)
        .arg(VersionRevision);
}

QString usageText()
{
    // Printed before the application exists: a translator, once loaded earlier, would apply.
    return QCoreApplication::translate(
        "CommandLine",
        "Usage: memovane [TEXT]\n"
        "       memovane COMMAND\n"
        "Sticky notes that float above other windows.\n"
        "\n"
        "Without an argument the bar stays shown. With any argument TEXT, auto-hide is on:\n"
        "the bar hides and comes back when the pointer passes over its icon in the\n"
        "notification area. A number from 1 to 20 at the start of TEXT sets how many\n"
        "seconds the bar waits for the pointer before it hides (4 by default).\n"
        "\n"
        "A COMMAND goes to the copy of Memovane that runs with the same notes; when none\n"
        "runs, Memovane starts (without auto-hide) and carries it out itself:\n"
        "  --open N        open note N (1 to 20) with the keyboard in it\n"
        "  --new [TEXT]    open the first free note, holding TEXT (- for the text on\n"
        "                  the clipboard)\n"
        "  --show          show the bar with the keyboard in it, also when it is hidden\n"
        "  --hide-notes    put every open note out of sight, unsaved typing and all\n"
        "  --show-notes    bring them back\n"
        "  --toggle-notes  the one or the other\n"
        "  --find WORD     show the bar and find WORD in the notes: the numbers of those\n"
        "                  that hold it are marked, and Enter opens them one by one\n"
        "\n"
        "  --help     show this help and end\n"
        "  --version  show the version and end\n"
        "\n"
        "Files: the notes, the options, the archive and the due times are plain\n"
        "text files (\"Memovane 1.txt\" ... \"Memovane 20.txt\", \"Memovane Options.txt\",\n"
        "\"Memovane Archive.txt\", \"Memovane Due.txt\"). An installed copy keeps them in\n"
        "$XDG_DATA_HOME/memovane (~/.local/share/memovane); any other copy\n"
        "in its own folder when it can write there, otherwise in that same folder.\n"
        "MEMOVANE_DATA_DIR, when set, names the folder to use instead.\n");
}

instanceprotocol::Command toRequest(const CopyCommand &command)
{
    for (const Option &option : Options) {
        if (option.kind != command.kind)
            continue;
        if (command.kind == CopyCommand::Kind::Open)
            return {QLatin1String(option.word), QString::number(command.note)};
        if (command.fromClipboard)
            return {QLatin1String(ClipboardWord), QString()};
        return {QLatin1String(option.word), command.text};
    }
    return {};
}

std::optional<CopyCommand> fromRequest(const instanceprotocol::Command &request)
{
    if (request.word == QLatin1String(ClipboardWord))
        return CopyCommand{CopyCommand::Kind::New, 0, QString(), true};
    for (const Option &option : Options) {
        if (request.word != QLatin1String(option.word))
            continue;
        CopyCommand command{option.kind, 0, QString(), false};
        switch (option.takes) {
        case Takes::Nothing: break;
        case Takes::NoteNumber:
            command.note = noteNumber(request.text);
            if (command.note == 0)
                return std::nullopt;
            break;
        case Takes::OptionalText: command.text = request.text; break;
        case Takes::Text:
            if (request.text.isEmpty())
                return std::nullopt;
            command.text = request.text;
            break;
        }
        return command;
    }
    return std::nullopt;
}

CommandLineAnswer answerCommandLine(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--help"))
            return {CommandLineAnswer::Action::Print, usageText(), std::nullopt};
        if (arguments[i] == QLatin1String("--version"))
            return {CommandLineAnswer::Action::Print, versionText() + QLatin1Char('\n'), std::nullopt};
    }
    if (arguments.size() < 2)
        return {};
    // "--open=3" as well as "--open 3".
    QString name = arguments[1];
    std::optional<QString> value;
    if (const qsizetype equals = name.indexOf(QLatin1Char('=')); name.startsWith(QLatin1String("--")) && equals > 0) {
        value = name.sliced(equals + 1);
        name.truncate(equals);
    }
    const Option *option = nullptr;
    for (const Option &candidate : Options)
        if (name == QLatin1String(candidate.name))
            option = &candidate;
    if (!option)
        return {}; // auto-hide, as any argument always meant
    qsizetype next = 2;
    if (!value && option->takes != Takes::Nothing && next < arguments.size())
        value = arguments[next++];
    if (next < arguments.size())
        return failure(QCoreApplication::translate("CommandLine", "\"%1\" after %2 is not understood: give one command at a time.")
                           .arg(arguments[next], name));

    CopyCommand command{option->kind, 0, QString(), false};
    switch (option->takes) {
    case Takes::Nothing:
        if (value)
            return failure(QCoreApplication::translate("CommandLine", "%1 takes no value.").arg(name));
        break;
    case Takes::NoteNumber:
        if (!value)
            return failure(QCoreApplication::translate("CommandLine", "%1 needs the number of a note, from 1 to 20.").arg(name));
        command.note = noteNumber(*value);
        if (command.note == 0)
            return failure(QCoreApplication::translate("CommandLine", "%1 takes the number of a note, from 1 to 20, not \"%2\".").arg(name, *value));
        break;
    case Takes::OptionalText:
        if (value && *value == QLatin1String(ClipboardArgument))
            command.fromClipboard = true;
        else
            command.text = value.value_or(QString());
        break;
    case Takes::Text:
        if (!value || value->isEmpty())
            return failure(QCoreApplication::translate("CommandLine", "%1 needs a word to find.").arg(name));
        command.text = *value;
        break;
    }
    CommandLineAnswer answer;
    answer.command = command;
    return answer;
}

} // namespace core
