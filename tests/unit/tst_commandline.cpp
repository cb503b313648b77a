// The options answered before any window: --help and --version; the commands for the running
// copy, and what is wrong with one; everything else runs the program with auto-hide.
#include "core/CommandLine.h"

#include <QTest>

using core::CopyCommand;
using Kind = CopyCommand::Kind;
using Action = core::CommandLineAnswer::Action;
Q_DECLARE_METATYPE(core::CopyCommand)
Q_DECLARE_METATYPE(std::optional<core::CopyCommand>)
Q_DECLARE_METATYPE(core::CommandLineAnswer::Action)

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void answer_data();
    void answer();
    void commands_data();
    void commands();
    void commandsCrossTheChannel_data();
    void commandsCrossTheChannel();
    void requestsThatNoCommandIs_data();
    void requestsThatNoCommandIs();
    void usageNamesWhatItMust();
    void versionNamesTheLicence();
};

void TestCommandLine::answer_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("prints");
    QTest::addColumn<QString>("text");
    const QString usage = core::usageText();
    const QString version = core::versionText() + QLatin1Char('\n');
    QTest::newRow("none") << QStringList{"memovane"} << false << QString();
    QTest::newRow("auto-hide") << QStringList{"memovane", "auto"} << false << QString();
    QTest::newRow("countdown") << QStringList{"memovane", "7"} << false << QString();
    QTest::newRow("--version") << QStringList{"memovane", "--version"} << true << version;
    QTest::newRow("--help") << QStringList{"memovane", "--help"} << true << usage;
    QTest::newRow("after a countdown") << QStringList{"memovane", "5", "--help"} << true << usage;
    QTest::newRow("first one decides") << QStringList{"memovane", "--version", "--help"} << true << version;
    QTest::newRow("other dashes") << QStringList{"memovane", "-help"} << false << QString();
    QTest::newRow("longer word") << QStringList{"memovane", "--helpme"} << false << QString();
    QTest::newRow("upper case") << QStringList{"memovane", "--VERSION"} << false << QString();
    QTest::newRow("program path alone") << QStringList{"--help"} << false << QString();
}

void TestCommandLine::answer()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, prints);
    QFETCH(QString, text);
    const core::CommandLineAnswer a = core::answerCommandLine(arguments);
    QCOMPARE(a.action == core::CommandLineAnswer::Action::Print, prints);
    QCOMPARE(a.text, text);
}

void TestCommandLine::commands_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<std::optional<CopyCommand>>("command");
    QTest::addColumn<QString>("message"); // a part of it, for a failure
    const auto run = [](CopyCommand c) { return std::optional<CopyCommand>(c); };
    const std::optional<CopyCommand> none;
    QTest::newRow("--open 1") << QStringList{"m", "--open", "1"} << Action::Run << run({Kind::Open, 1, {}, false}) << QString();
    QTest::newRow("--open 20") << QStringList{"m", "--open", "20"} << Action::Run << run({Kind::Open, 20, {}, false}) << QString();
    QTest::newRow("--open=7") << QStringList{"m", "--open=7"} << Action::Run << run({Kind::Open, 7, {}, false}) << QString();
    QTest::newRow("--new") << QStringList{"m", "--new"} << Action::Run << run({Kind::New, 0, {}, false}) << QString();
    QTest::newRow("--new TEXT") << QStringList{"m", "--new", "buy milk\nand tea"} << Action::Run
                                << run({Kind::New, 0, "buy milk\nand tea", false}) << QString();
    QTest::newRow("--new -") << QStringList{"m", "--new", "-"} << Action::Run << run({Kind::New, 0, {}, true}) << QString();
    QTest::newRow("--new --, a text") << QStringList{"m", "--new", "--"} << Action::Run << run({Kind::New, 0, "--", false}) << QString();
    QTest::newRow("--new=") << QStringList{"m", "--new="} << Action::Run << run({Kind::New, 0, {}, false}) << QString();
    QTest::newRow("--show") << QStringList{"m", "--show"} << Action::Run << run({Kind::Show, 0, {}, false}) << QString();
    QTest::newRow("--hide-notes") << QStringList{"m", "--hide-notes"} << Action::Run << run({Kind::HideNotes, 0, {}, false}) << QString();
    QTest::newRow("--show-notes") << QStringList{"m", "--show-notes"} << Action::Run << run({Kind::ShowNotes, 0, {}, false}) << QString();
    QTest::newRow("--toggle-notes") << QStringList{"m", "--toggle-notes"} << Action::Run << run({Kind::ToggleNotes, 0, {}, false}) << QString();
    QTest::newRow("--find WORD") << QStringList{"m", "--find", "crème brûlée"} << Action::Run
                                 << run({Kind::Find, 0, QStringLiteral("crème brûlée"), false}) << QString();
    QTest::newRow("--find=WORD") << QStringList{"m", "--find=milk"} << Action::Run << run({Kind::Find, 0, "milk", false}) << QString();
    QTest::newRow("--find -, a word") << QStringList{"m", "--find", "-"} << Action::Run << run({Kind::Find, 0, "-", false}) << QString();
    // Anything else keeps its meaning: auto-hide, with no command.
    QTest::newRow("a countdown") << QStringList{"m", "4"} << Action::Run << none << QString();
    QTest::newRow("a command after a countdown") << QStringList{"m", "4", "--open", "3"} << Action::Run << none << QString();
    QTest::newRow("an unknown option") << QStringList{"m", "--opens", "3"} << Action::Run << none << QString();
    QTest::newRow("one dash") << QStringList{"m", "-open", "3"} << Action::Run << none << QString();
    QTest::newRow("upper case") << QStringList{"m", "--OPEN", "3"} << Action::Run << none << QString();
    // Bad input is told, never guessed at.
    QTest::newRow("--open 0") << QStringList{"m", "--open", "0"} << Action::Fail << none << "not \"0\"";
    QTest::newRow("--open 21") << QStringList{"m", "--open", "21"} << Action::Fail << none << "not \"21\"";
    QTest::newRow("--open x") << QStringList{"m", "--open", "x"} << Action::Fail << none << "not \"x\"";
    QTest::newRow("--open 03") << QStringList{"m", "--open", "03"} << Action::Fail << none << "not \"03\"";
    QTest::newRow("--open -1") << QStringList{"m", "--open", "-1"} << Action::Fail << none << "not \"-1\"";
    QTest::newRow("--open 3.0") << QStringList{"m", "--open", "3.0"} << Action::Fail << none << "not \"3.0\"";
    QTest::newRow("--open ' 3'") << QStringList{"m", "--open", " 3"} << Action::Fail << none << "not \" 3\"";
    QTest::newRow("--open=") << QStringList{"m", "--open="} << Action::Fail << none << "not \"\"";
    QTest::newRow("--open alone") << QStringList{"m", "--open"} << Action::Fail << none << "needs the number";
    QTest::newRow("--find alone") << QStringList{"m", "--find"} << Action::Fail << none << "needs a word";
    QTest::newRow("--find=") << QStringList{"m", "--find="} << Action::Fail << none << "needs a word";
    QTest::newRow("--find, two words") << QStringList{"m", "--find", "a", "b"} << Action::Fail << none << "\"b\" after --find";
    QTest::newRow("--show with a value") << QStringList{"m", "--show=bar"} << Action::Fail << none << "takes no value";
    QTest::newRow("two commands") << QStringList{"m", "--hide-notes", "--show-notes"} << Action::Fail << none
                                  << "\"--show-notes\" after --hide-notes";
    QTest::newRow("--new, two texts") << QStringList{"m", "--new", "a", "b"} << Action::Fail << none << "\"b\" after --new";
    QTest::newRow("--open, one more") << QStringList{"m", "--open", "3", "4"} << Action::Fail << none << "\"4\" after --open";
    // --help still comes first.
    QTest::newRow("--help decides") << QStringList{"m", "--open", "x", "--help"} << Action::Print << none << QString();
}

void TestCommandLine::commands()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(std::optional<CopyCommand>, command);
    QFETCH(QString, message);
    const core::CommandLineAnswer a = core::answerCommandLine(arguments);
    QCOMPARE(a.action, action);
    QCOMPARE(a.command.has_value(), command.has_value());
    if (command)
        QVERIFY(*a.command == *command);
    if (action == Action::Fail) {
        QVERIFY2(a.text.startsWith(QLatin1String("memovane: ")) && a.text.contains(message), qPrintable(a.text));
        QVERIFY(a.text.endsWith(QLatin1Char('\n')));
    }
}

void TestCommandLine::commandsCrossTheChannel_data()
{
    QTest::addColumn<CopyCommand>("command");
    QTest::newRow("open") << CopyCommand{Kind::Open, 13, {}, false};
    QTest::newRow("new, empty") << CopyCommand{Kind::New, 0, {}, false};
    QTest::newRow("new, a text") << CopyCommand{Kind::New, 0, QStringLiteral("-\r\nZo\u00eb"), false};
    QTest::newRow("new, the clipboard") << CopyCommand{Kind::New, 0, {}, true};
    QTest::newRow("show") << CopyCommand{Kind::Show, 0, {}, false};
    QTest::newRow("hide-notes") << CopyCommand{Kind::HideNotes, 0, {}, false};
    QTest::newRow("show-notes") << CopyCommand{Kind::ShowNotes, 0, {}, false};
    QTest::newRow("toggle-notes") << CopyCommand{Kind::ToggleNotes, 0, {}, false};
    QTest::newRow("find") << CopyCommand{Kind::Find, 0, QStringLiteral("Zoë ж"), false};
}

void TestCommandLine::commandsCrossTheChannel()
{
    QFETCH(CopyCommand, command);
    const core::instanceprotocol::Command request = core::toRequest(command);
    const QByteArray bytes = core::instanceprotocol::commandRequest(request);
    const core::instanceprotocol::Incoming in = core::instanceprotocol::readRequest(bytes);
    QCOMPARE(in.state, core::instanceprotocol::Incoming::State::Command);
    const std::optional<CopyCommand> back = core::fromRequest(in.command);
    QVERIFY(back);
    QVERIFY(*back == command);
}

void TestCommandLine::requestsThatNoCommandIs_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("text");
    QTest::newRow("a word of a later version") << "fetch" << "milk";
    QTest::newRow("find nothing") << "find" << "";
    QTest::newRow("open 0") << "open" << "0";
    QTest::newRow("open 21") << "open" << "21";
    QTest::newRow("open nothing") << "open" << "";
    QTest::newRow("open a word") << "open" << "three";
}

// The running copy checks what comes over the channel as the command line is checked.
void TestCommandLine::requestsThatNoCommandIs()
{
    QFETCH(QString, word);
    QFETCH(QString, text);
    QVERIFY(!core::fromRequest({word, text}));
}

void TestCommandLine::usageNamesWhatItMust()
{
    const QString usage = core::usageText();
    for (const char *part : {"Usage: memovane", "auto-hide", "1 to 20", "seconds", "--help", "--version",
                             "MEMOVANE_DATA_DIR", "$XDG_DATA_HOME/memovane", "own folder", "--open N", "--new [TEXT]",
                             "--show ", "--hide-notes", "--show-notes", "--toggle-notes", "--find WORD"})
        QVERIFY2(usage.contains(QLatin1String(part)), part);
    QVERIFY(usage.endsWith(QLatin1Char('\n')));
}

void TestCommandLine::versionNamesTheLicence()
{
    const QStringList lines = core::versionText().split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("memovane 1.0.6"));
    QVERIFY(lines.contains(QStringLiteral("Copyright (C) 2026 The Memovane developers")));
    QVERIFY(lines.contains(QStringLiteral("License: MIT <https://opensource.org/licenses/MIT>")));
}

QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
