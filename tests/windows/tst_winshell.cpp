// A link handed to the Windows shell: what the handler's start and end tell of it. The handler is
// this program, registered for a scheme of the test's own.
#include "desktop/Shell.h"

#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdlib>
#include <cstring>
#include <string>

#include <windows.h>

Q_DECLARE_METATYPE(desktop::HandOver)

namespace desktop {
char *toString(HandOver handed)
{
    switch (handed) {
    case HandOver::Taken: return qstrdup("Taken");
    case HandOver::Unconfirmed: return qstrdup("Unconfirmed");
    case HandOver::Failed: return qstrdup("Failed");
    }
    return qstrdup("?");
}
} // namespace desktop

namespace {
// In the classes root, where Wine looks for handlers (it does not read the user's own classes).
const wchar_t SchemeKey[] = L"memovane-test-link";

// Registers `command` as the scheme's handler.
bool registerHandler(const QString &command)
{
    HKEY key = nullptr;
    const std::wstring path = std::wstring(SchemeKey) + L"\\shell\\open\\command";
    if (::RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const std::wstring value = command.toStdWString();
    const bool set = ::RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                                      DWORD((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    ::RegCloseKey(key);
    HKEY scheme = nullptr;
    if (!set || ::RegOpenKeyExW(HKEY_CLASSES_ROOT, SchemeKey, 0, KEY_SET_VALUE, &scheme) != ERROR_SUCCESS)
        return false;
    const wchar_t none[] = L"";
    const bool marked = ::RegSetValueExW(scheme, L"URL Protocol", 0, REG_SZ, reinterpret_cast<const BYTE *>(none), sizeof none) == ERROR_SUCCESS;
    ::RegCloseKey(scheme);
    return marked;
}

void unregisterHandler()
{
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, SchemeKey);
}
} // namespace

class TestWinShell : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void handOver_data();
    void handOver();
};

void TestWinShell::cleanup()
{
    unregisterHandler();
}

void TestWinShell::handOver_data()
{
    QTest::addColumn<bool>("registered");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("runsMs"); // how long the handler runs before it ends
    QTest::addColumn<desktop::HandOver>("expected");
    QTest::newRow("no handler") << false << 0 << 0 << desktop::HandOver::Failed;
    QTest::newRow("a handler that fails at once") << true << 3 << 0 << desktop::HandOver::Failed;
    // As Wine's mail handler does: it passes the link on and ends at once, whatever comes of it.
    QTest::newRow("a handler that ends at once") << true << 0 << 0 << desktop::HandOver::Unconfirmed;
    QTest::newRow("a handler that keeps running") << true << 0 << 4000 << desktop::HandOver::Unconfirmed;
}

void TestWinShell::handOver()
{
    QFETCH(bool, registered);
    QFETCH(int, exitCode);
    QFETCH(int, runsMs);
    QFETCH(desktop::HandOver, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString received = QDir::toNativeSeparators(dir.filePath(QStringLiteral("received.txt")));
    if (registered) {
        const QString self = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
        // The shell puts the link where the command says %1.
        QVERIFY(registerHandler(QStringLiteral("\"%1\" --handler %2 %3 \"%4\" ").arg(self).arg(exitCode).arg(runsMs).arg(received) +
                                QStringLiteral("\"%1\"")));
    }
    const QUrl link(QStringLiteral("memovane-test-link:?body=a%20b"));
    QCOMPARE(desktop::handToSystem(link), expected);
    if (registered) {
        // The handler was started with the link, whatever its end said.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(received), 10000);
        QFile file(received);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), link.toEncoded());
    }
}

int main(int argc, char **argv)
{
    // Started as the handler: the link into the file, then run and end as told.
    if (argc == 6 && std::strcmp(argv[1], "--handler") == 0) {
        QFile file(QString::fromLocal8Bit(argv[4]));
        if (file.open(QIODevice::WriteOnly))
            file.write(argv[5]);
        file.close();
        ::Sleep(DWORD(std::atoi(argv[3])));
        return std::atoi(argv[2]);
    }
    QGuiApplication app(argc, argv); // the program's own start: Qt has readied COM for the shell
    TestWinShell test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_winshell.moc"
