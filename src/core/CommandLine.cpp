#include "core/CommandLine.h"

#include "core/Version.h"

#include <QCoreApplication>

namespace core {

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
        "Sticky notes that float above other windows.\n"
        "\n"
        "Without an argument the bar stays shown. With any argument TEXT, auto-hide is on:\n"
        "the bar hides and comes back when the pointer passes over its icon in the\n"
        "notification area. A number from 1 to 20 at the start of TEXT sets how many\n"
        "seconds the bar waits for the pointer before it hides (4 by default).\n"
        "\n"
        "  --help     show this help and end\n"
        "  --version  show the version and end\n"
        "\n"
        "Files: the notes, the options and the archive are plain text files\n"
        "(\"Memovane 1.txt\" ... \"Memovane 20.txt\", \"Memovane Options.txt\",\n"
        "\"Memovane Archive.txt\"). An installed copy keeps them in\n"
        "$XDG_DATA_HOME/memovane (~/.local/share/memovane); any other copy\n"
        "in its own folder when it can write there, otherwise in that same folder.\n"
        "MEMOVANE_DATA_DIR, when set, names the folder to use instead.\n");
}

CommandLineAnswer answerCommandLine(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--help"))
            return {CommandLineAnswer::Action::Print, usageText()};
        if (arguments[i] == QLatin1String("--version"))
            return {CommandLineAnswer::Action::Print, versionText() + QLatin1Char('\n')};
    }
    return {};
}

} // namespace core
