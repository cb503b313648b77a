// The options answered before any window: --help and --version; everything else runs the program.
#include "core/CommandLine.h"

#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void answer_data();
    void answer();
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

void TestCommandLine::usageNamesWhatItMust()
{
    const QString usage = core::usageText();
    for (const char *part : {"Usage: memovane", "auto-hide", "1 to 20", "seconds", "--help", "--version",
                             "MEMOVANE_DATA_DIR", "$XDG_DATA_HOME/memovane", "own folder"})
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
