// One copy per data folder on Windows: the folder's lock, and a later copy asking the running one
// over its named pipe.
#include "core/files/FolderLock.h"
#include "desktop/InstanceAddress.h"
#include "desktop/InstanceClient.h"
#include "desktop/InstanceServer.h"
#include "desktop/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

#include <windows.h>

using Answer = desktop::InstanceClient::Answer;
using Outcome = desktop::SingleInstance::Outcome;

namespace {

// Under Wine, the folder as reached through the drive that maps the whole Unix tree (Z: in a new
// prefix); empty elsewhere.
QString throughUnixDrive(const QString &path)
{
    using ToUnix = char *(WINAPI *)(LPCWSTR);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void *>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix || ::GetDriveTypeW(L"Z:\\") == DRIVE_NO_ROOT_DIR)
        return {};
    char *unixName = toUnix(QDir::toNativeSeparators(path).toStdWString().c_str());
    if (!unixName)
        return {};
    const QString spelt = QStringLiteral("Z:") + QDir::toNativeSeparators(QString::fromUtf8(unixName));
    ::HeapFree(::GetProcessHeap(), 0, unixName);
    return spelt;
}

// `path` spelt another way; empty where that way does not exist here.
QString spelt(const QString &path, const QString &how)
{
    if (how == QLatin1String("upper"))
        return path.toUpper();
    if (how == QLatin1String("slash"))
        return path + QLatin1Char('/');
    if (how == QLatin1String("native"))
        return QDir::toNativeSeparators(path);
    if (how == QLatin1String("long"))
        return QStringLiteral("\\\\?\\") + QDir::toNativeSeparators(path);
    if (how == QLatin1String("unix"))
        return throughUnixDrive(path);
    if (how.isEmpty())
        return path;
    qFatal("unknown spelling %s", qPrintable(how));
}

} // namespace

class TestWinInstance : public QObject {
    Q_OBJECT
private slots:
    void folderLockIsHeldOnce();
    void keyIsTheFolderHoweverSpelt_data();
    void keyIsTheFolderHoweverSpelt();
    void laterCopyLearnsWhatHappened_data();
    void laterCopyLearnsWhatHappened();
    void requestsTogetherRaiseTheBarOnce();
    void commandsOverThePipe_data();
    void commandsOverThePipe();
    void secondClaimMeetsTheFirst_data();
    void secondClaimMeetsTheFirst();
};

void TestWinInstance::folderLockIsHeldOnce()
{
    QTemporaryDir dir;
    core::FolderLock first(dir.path());
    core::FolderLock second(dir.path());
    QCOMPARE(first.tryLock(), core::FolderLock::State::Taken);
    QCOMPARE(first.tryLock(), core::FolderLock::State::Taken);
    QCOMPARE(second.tryLock(), core::FolderLock::State::Held);
    first.unlock();
    QCOMPARE(second.tryLock(), core::FolderLock::State::Taken);
    core::FolderLock nowhere(dir.filePath(QStringLiteral("missing")));
    QCOMPARE(nowhere.tryLock(), core::FolderLock::State::Unavailable);
}

void TestWinInstance::keyIsTheFolderHoweverSpelt_data()
{
    QTest::addColumn<QString>("spelling");
    QTest::newRow("upper case") << QStringLiteral("upper");
    QTest::newRow("trailing slash") << QStringLiteral("slash");
    QTest::newRow("native separators") << QStringLiteral("native");
    // Beyond case: the path past the name rules, and the drive that maps the whole Unix tree.
    QTest::newRow("long-path prefix") << QStringLiteral("long");
    QTest::newRow("the Unix drive (Wine)") << QStringLiteral("unix");
}

void TestWinInstance::keyIsTheFolderHoweverSpelt()
{
    QFETCH(QString, spelling);
    QTemporaryDir dir, other;
    const QString path = spelt(dir.path(), spelling);
    if (path.isEmpty())
        QSKIP("not under Wine, or no drive maps the Unix tree");
    const QString key = desktop::instanceKey(dir.path());
    QCOMPARE(desktop::instanceKey(path), key);
    QVERIFY(desktop::instanceKey(other.path()) != key);
    QVERIFY(desktop::instanceAddress(path).endsWith(key));
}

void TestWinInstance::laterCopyLearnsWhatHappened_data()
{
    QTest::addColumn<int>("running"); // 0 none, 1 shows its bar, 2 keeps it hidden, 3 never answers
    QTest::addColumn<Answer>("answer");
    QTest::newRow("nobody runs") << 0 << Answer::Nobody;
    QTest::newRow("the bar comes forward") << 1 << Answer::Shown;
    QTest::newRow("the bar stays hidden") << 2 << Answer::Hidden;
    QTest::newRow("no answer in time") << 3 << Answer::NoAnswer;
}

void TestWinInstance::laterCopyLearnsWhatHappened()
{
    QFETCH(int, running);
    QFETCH(Answer, answer);
    QTemporaryDir dir;
    const QString address = desktop::instanceAddress(dir.path());
    QVERIFY(!address.isEmpty());
    desktop::InstanceServer server(address);
    int asked = 0;
    if (running) {
        QVERIFY(server.listen());
        if (running != 3)
            server.answerRequests([&] {
                ++asked;
                return running == 1;
            });
    }
    desktop::InstanceClient client(address);
    QSignalSpy answered(&client, &desktop::InstanceClient::answered);
    client.ask(500);
    if (answered.isEmpty())
        QVERIFY(answered.wait(3000));
    QCOMPARE(answered.size(), 1);
    QCOMPARE(answered.first().first().value<Answer>(), answer);
    QCOMPARE(asked, running == 1 || running == 2 ? 1 : 0);
    QTRY_COMPARE(server.callers(), 0);
}

// Raising the bar costs the window manager far more than asking costs: requests that come together
// are all answered, by one raise after the first.
void TestWinInstance::requestsTogetherRaiseTheBarOnce()
{
    QTemporaryDir dir;
    const QString address = desktop::instanceAddress(dir.path());
    desktop::InstanceServer server(address);
    QVERIFY(server.listen());
    int raised = 0;
    server.answerRequests([&] {
        ++raised;
        return true;
    });
    std::vector<std::unique_ptr<desktop::InstanceClient>> clients;
    std::vector<std::unique_ptr<QSignalSpy>> answers;
    for (int i = 0; i < desktop::InstanceServer::MaxCallers; ++i) {
        clients.push_back(std::make_unique<desktop::InstanceClient>(address));
        answers.push_back(std::make_unique<QSignalSpy>(clients.back().get(), &desktop::InstanceClient::answered));
    }
    for (const auto &client : clients)
        client->ask(3000);
    for (const auto &answered : answers) {
        QTRY_COMPARE_WITH_TIMEOUT(answered->size(), 1, 5000);
        QCOMPARE(answered->first().first().value<Answer>(), Answer::Shown);
    }
    QVERIFY2(raised >= 1 && raised <= 2, qPrintable(QString::number(raised)));
}

void TestWinInstance::commandsOverThePipe_data()
{
    // "takes": a copy that takes commands; "word": one that does not know this command's word;
    // "older": one from before commands, which drops any line but "show".
    QTest::addColumn<QString>("running");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("older");
    QTest::newRow("carried out") << "takes" << "3" << Answer::Done << false;
    QTest::newRow("a long text") << "takes" << QString(200000, QChar(0x00e9)) << Answer::Done << false;
    QTest::newRow("a word it does not know") << "word" << "3" << Answer::Shown << true;
    QTest::newRow("a copy from before commands") << "older" << "3" << Answer::Shown << true;
    QTest::newRow("too long to send") << "takes" << QString(core::instanceprotocol::MaxCommandBytes, QLatin1Char('x'))
                                      << Answer::TooLong << false;
}

// The same framing over the named pipe as over the Unix socket: a command of any length up to
// the bound, and the way back to "show" from a copy that does not know it.
void TestWinInstance::commandsOverThePipe()
{
    QFETCH(QString, running);
    QFETCH(QString, text);
    QFETCH(Answer, answer);
    QFETCH(bool, older);
    QTemporaryDir dir;
    const QString address = desktop::instanceAddress(dir.path());
    desktop::InstanceServer server(address);
    QLocalServer oldCopy;
    int shown = 0;
    QList<core::instanceprotocol::Command> commands;
    if (running == QLatin1String("older")) {
        oldCopy.setSocketOptions(QLocalServer::UserAccessOption);
        QVERIFY(oldCopy.listen(QFileInfo(address).fileName()));
        connect(&oldCopy, &QLocalServer::newConnection, [&] {
            QLocalSocket *caller = oldCopy.nextPendingConnection();
            connect(caller, &QLocalSocket::readyRead, [&shown, caller] {
                if (!caller->canReadLine())
                    return;
                if (caller->readLine(64) == "show\n") {
                    ++shown;
                    caller->write("shown\n");
                    caller->flush();
                }
                caller->disconnectFromServer();
            });
        });
    } else {
        QVERIFY(server.listen());
        const bool knows = running == QLatin1String("takes");
        server.answerRequests(
            [&] {
                ++shown;
                return true;
            },
            [&commands, knows](const core::instanceprotocol::Command &command) {
                commands << command;
                return knows ? core::instanceprotocol::Answer::Done : core::instanceprotocol::Answer::Unknown;
            });
    }
    desktop::InstanceClient client(address);
    QSignalSpy answered(&client, &desktop::InstanceClient::answered);
    client.ask(2000, {QStringLiteral("open"), text});
    if (answered.isEmpty())
        QVERIFY(answered.wait(5000));
    QCOMPARE(answered.size(), 1);
    QCOMPARE(answered.first().first().value<Answer>(), answer);
    QCOMPARE(client.wasOlder(), older);
    QCOMPARE(shown, older ? 1 : 0);
    if (answer == Answer::Done) {
        QCOMPARE(commands.size(), 1);
        QCOMPARE(commands[0].text, text);
    }
}

void TestWinInstance::secondClaimMeetsTheFirst_data()
{
    QTest::addColumn<QString>("spelling");
    QTest::newRow("the same path") << QString();
    QTest::newRow("long-path prefix") << QStringLiteral("long");
    QTest::newRow("the Unix drive (Wine)") << QStringLiteral("unix");
}

void TestWinInstance::secondClaimMeetsTheFirst()
{
    QFETCH(QString, spelling);
    QTemporaryDir dir;
    const QString path = spelt(dir.path(), spelling);
    if (path.isEmpty())
        QSKIP("not under Wine, or no drive maps the Unix tree");
    desktop::SingleInstance first(dir.path());
    QSignalSpy firstDecided(&first, &desktop::SingleInstance::decided);
    first.claim(1000);
    QTRY_COMPARE(firstDecided.size(), 1);
    QCOMPARE(firstDecided.first().first().value<Outcome>(), Outcome::First);
    QVERIFY(first.isListening());
    int shown = 0;
    first.answerRequests([&] {
        ++shown;
        return true;
    });

    desktop::SingleInstance second(path);
    QSignalSpy secondDecided(&second, &desktop::SingleInstance::decided);
    second.claim(1000);
    QTRY_COMPARE(secondDecided.size(), 1);
    QCOMPARE(secondDecided.first().first().value<Outcome>(), Outcome::Shown);
    QCOMPARE(shown, 1);
    QVERIFY(!second.isListening());
}

QTEST_GUILESS_MAIN(TestWinInstance)
#include "tst_wininstance.moc"
