// What a later copy and the running one say to each other: the old one-line request and answers,
// which copies on either side of the change still speak, and a command of any length up to a
// bound, refused beyond it, waited for while it is cut short.
#include "core/InstanceProtocol.h"

#include <QTest>

using namespace core::instanceprotocol;
using State = Incoming::State;

Q_DECLARE_METATYPE(State)
Q_DECLARE_METATYPE(Reply::State)
Q_DECLARE_METATYPE(Answer)

class TestInstanceProtocol : public QObject {
    Q_OBJECT
private slots:
    void commandsComeThrough_data();
    void commandsComeThrough();
    void requestsAsTheRunningCopyReadsThem_data();
    void requestsAsTheRunningCopyReadsThem();
    void neverAsksForMoreThanBelongs();
    void anOlderCopyDropsEveryCommand();
    void tooLongIsRefusedBeforeItIsSent();
    void replies_data();
    void replies();
};

void TestInstanceProtocol::commandsComeThrough_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("text");
    QTest::newRow("no text") << "hide-notes" << QString();
    QTest::newRow("a number") << "open" << "20";
    QTest::newRow("lines, blanks, not ASCII") << "new" << QStringLiteral("Zo\u00eb\r\nund \u65e5\u672c\n\n  ");
    QTest::newRow("a newline first") << "new" << "\nafter";
    QTest::newRow("the longest") << "new" << QString(MaxCommandBytes - 4, QLatin1Char('x'));
}

// Whatever text a command carries arrives as it was, also when it comes a byte at a time.
void TestInstanceProtocol::commandsComeThrough()
{
    QFETCH(QString, word);
    QFETCH(QString, text);
    const QByteArray bytes = commandRequest({word, text});
    QVERIFY(!bytes.isEmpty());
    const Incoming whole = readRequest(bytes);
    QCOMPARE(whole.state, State::Command);
    QCOMPARE(whole.command, (Command{word, text}));

    if (bytes.size() > 4096)
        return;
    QByteArray received;
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
        received += bytes[i];
        const Incoming part = readRequest(received);
        QCOMPARE(part.state, State::Incomplete);
        QVERIFY(part.wanted >= 1);
    }
}

void TestInstanceProtocol::requestsAsTheRunningCopyReadsThem_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<State>("state");
    QTest::newRow("the old request") << QByteArray("show\n") << State::Show;
    QTest::newRow("the old request, more after it") << QByteArray("show\nmore") << State::Show;
    QTest::newRow("nothing yet") << QByteArray() << State::Incomplete;
    QTest::newRow("header cut short") << QByteArray("command 1") << State::Incomplete;
    QTest::newRow("body cut short") << QByteArray("command 7\nopen\n1") << State::Incomplete;
    QTest::newRow("body longer than said") << QByteArray("command 6\nopen\n12") << State::Bad;
    QTest::newRow("no word's end") << QByteArray("command 4\nopen") << State::Bad;
    QTest::newRow("empty word") << QByteArray("command 2\n\n3") << State::Bad;
    QTest::newRow("word in capitals") << QByteArray("command 6\nOPEN\n3") << State::Bad;
    QTest::newRow("word with a blank") << QByteArray("command 7\no pen\n3") << State::Bad;
    QTest::newRow("no length") << QByteArray("command \nopen\n3") << State::Bad;
    QTest::newRow("length with a sign") << QByteArray("command +6\nopen\n3") << State::Bad;
    QTest::newRow("length with a leading zero") << QByteArray("command 06\nopen\n3") << State::Bad;
    QTest::newRow("length beyond any number") << QByteArray("command 99999999999999999999\n") << State::Bad;
    QTest::newRow("CR LF") << QByteArray("command 6\r\nopen\n3") << State::Bad;
    QTest::newRow("unknown line") << QByteArray("hello\n") << State::Bad;
    QTest::newRow("a line without end") << QByteArray(MaxLineBytes, 'c') << State::Bad;
    QTest::newRow("too long a body")
        << QByteArray("command " + QByteArray::number(MaxCommandBytes + 1) + "\n") << State::TooLong;
    QTest::newRow("too long, ten digits") << QByteArray("command 9999999999\n") << State::TooLong;
}

void TestInstanceProtocol::requestsAsTheRunningCopyReadsThem()
{
    QFETCH(QByteArray, received);
    QFETCH(State, state);
    QCOMPARE(readRequest(received).state, state);
}

// The running copy reads no further than `wanted`: never into a next request, never past the
// bound while a header is still coming.
void TestInstanceProtocol::neverAsksForMoreThanBelongs()
{
    const QByteArray bytes = commandRequest({"new", QString(1000, QLatin1Char('a'))});
    QByteArray received;
    while (true) {
        const Incoming in = readRequest(received);
        if (in.state != State::Incomplete)
            break;
        QVERIFY(in.wanted >= 1);
        QVERIFY2(received.size() + in.wanted <= bytes.size() || received.size() + in.wanted <= MaxLineBytes,
                 qPrintable(QString::number(in.wanted)));
        received += bytes.mid(received.size(), in.wanted);
    }
    QCOMPARE(received, bytes);
    QCOMPARE(readRequest(received).state, State::Command);
}

// A copy from before commands knows one line, "show\n"; every command's first line is another.
void TestInstanceProtocol::anOlderCopyDropsEveryCommand()
{
    for (const char *word : {"open", "new", "show", "hide-notes"}) {
        const QByteArray bytes = commandRequest({QLatin1String(word), QStringLiteral("3")});
        QCOMPARE(firstLine(bytes), Line::Other);
        QCOMPARE(firstLine(bytes.first(bytes.indexOf('\n'))), Line::Incomplete);
    }
    // And an older later copy, reading only the first line of an answer, reads what it knows.
    QCOMPARE(firstLine(answerLine(Answer::Shown) + TakesCommandsLine), Line::Shown);
    QCOMPARE(firstLine(answerLine(Answer::Hidden) + TakesCommandsLine), Line::Hidden);
}

void TestInstanceProtocol::tooLongIsRefusedBeforeItIsSent()
{
    QVERIFY(commandRequest({"new", QString(MaxCommandBytes - 4, QLatin1Char('x'))}).size() > MaxCommandBytes);
    QCOMPARE(commandRequest({"new", QString(MaxCommandBytes - 3, QLatin1Char('x'))}), QByteArray());
    // UTF-8 counts, not characters.
    QCOMPARE(commandRequest({"new", QString(MaxCommandBytes / 2, QChar(0x00e9))}), QByteArray());
}

void TestInstanceProtocol::replies_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<Reply::State>("state");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("takesCommands");
    using R = Reply::State;
    QTest::newRow("done") << QByteArray("done\n") << false << R::Answered << Answer::Done << false;
    QTest::newRow("full") << QByteArray("full\n") << false << R::Answered << Answer::NoFreeSlot << false;
    QTest::newRow("too long") << QByteArray("too-long\n") << false << R::Answered << Answer::TooLong << false;
    QTest::newRow("unknown") << QByteArray("unknown\n") << false << R::Answered << Answer::Unknown << false;
    QTest::newRow("cut short") << QByteArray("don") << false << R::Incomplete << Answer::Unknown << false;
    QTest::newRow("cut short, closed") << QByteArray("don") << true << R::Other << Answer::Unknown << false;
    QTest::newRow("nonsense") << QByteArray("yes\n") << false << R::Other << Answer::Unknown << false;
    QTest::newRow("without end") << QByteArray(MaxLineBytes, 's') << false << R::Other << Answer::Unknown << false;
    // "shown" waits for the line after it, or the close: an older copy says nothing more.
    QTest::newRow("shown, more may come") << QByteArray("shown\n") << false << R::Incomplete << Answer::Shown << false;
    QTest::newRow("shown by an older copy") << QByteArray("shown\n") << true << R::Answered << Answer::Shown << false;
    QTest::newRow("shown, half the next line") << QByteArray("shown\ncomm") << false << R::Incomplete << Answer::Shown << false;
    QTest::newRow("shown, takes commands") << QByteArray("shown\ncommands\n") << false << R::Answered << Answer::Shown << true;
    QTest::newRow("hidden, takes commands") << QByteArray("hidden\ncommands\n") << false << R::Answered << Answer::Hidden << true;
    QTest::newRow("hidden, something else") << QByteArray("hidden\nxyz") << false << R::Answered << Answer::Hidden << false;
}

void TestInstanceProtocol::replies()
{
    QFETCH(QByteArray, received);
    QFETCH(bool, ended);
    QFETCH(Reply::State, state);
    QFETCH(Answer, answer);
    QFETCH(bool, takesCommands);
    const Reply reply = readReply(received, ended);
    QCOMPARE(reply.state, state);
    if (state == Reply::State::Answered) {
        QCOMPARE(reply.answer, answer);
        QCOMPARE(reply.takesCommands, takesCommands);
    }
}

QTEST_APPLESS_MAIN(TestInstanceProtocol)
#include "tst_instanceprotocol.moc"
