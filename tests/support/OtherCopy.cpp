#include "support/OtherCopy.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <vector>

namespace testsupport {

RuntimeDir::RuntimeDir()
    : m_had(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")), m_previous(qgetenv("XDG_RUNTIME_DIR"))
{
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
}

RuntimeDir::~RuntimeDir()
{
    if (m_had)
        qputenv("XDG_RUNTIME_DIR", m_previous);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

OtherCopy::OtherCopy(const QString &socketPath, const QByteArray &reply)
{
    serve(socketPath, [reply](const QByteArray &) { return reply.isEmpty() ? QByteArray("") : reply; });
}

OtherCopy::OtherCopy(const QString &socketPath, Older)
{
    serve(socketPath, [](const QByteArray &line) { return line == "show\n" ? QByteArray("shown\n") : QByteArray(); });
}

void OtherCopy::serve(const QString &socketPath, Replier replier)
{
    QSemaphore ready;
    m_thread.reset(QThread::create([this, socketPath, replier, &ready] {
        QLocalServer server;
        server.setSocketOptions(QLocalServer::UserAccessOption);
        m_listening = server.listen(socketPath);
        ready.release();
        std::vector<std::unique_ptr<QLocalSocket>> held;
        while (!m_stop) {
            if (!server.waitForNewConnection(20))
                continue;
            std::unique_ptr<QLocalSocket> socket(server.nextPendingConnection());
            while (!socket->canReadLine() && socket->waitForReadyRead(1000)) {
            }
            ++m_requests;
            const QByteArray line = socket->readLine(64);
            if (line == "show\n")
                ++m_showRequests;
            const QByteArray reply = replier(line);
            if (reply.isNull()) {
                socket->disconnectFromServer();
                continue;
            }
            if (reply.isEmpty()) {
                held.push_back(std::move(socket));
                continue;
            }
            socket->write(reply);
            socket->waitForBytesWritten(1000);
            socket->disconnectFromServer();
        }
    }));
    m_thread->start();
    ready.acquire();
}

OtherCopy::~OtherCopy()
{
    m_stop = true;
    m_thread->wait();
}

desktop::SingleInstance::Outcome claimAndWait(desktop::SingleInstance &copy, int timeoutMs,
                                              const std::optional<core::instanceprotocol::Command> &command)
{
    std::optional<desktop::SingleInstance::Outcome> outcome;
    QEventLoop loop;
    QObject::connect(&copy, &desktop::SingleInstance::decided, &loop, [&](desktop::SingleInstance::Outcome o) {
        outcome = o;
        loop.quit();
    });
    // A claim that never decides is a fault of its own, not any outcome.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [] { qFatal("the claim was not decided in time"); });
    limit.start(4 * timeoutMs + 5000);
    if (command)
        copy.claim(timeoutMs, *command);
    else
        copy.claim(timeoutMs);
    if (!outcome)
        loop.exec();
    return *outcome;
}

namespace {
desktop::SingleInstance::Outcome claimInThread(const QString &dataDir, int timeoutMs,
                                               const std::optional<core::instanceprotocol::Command> &command, bool *older,
                                               const std::function<void()> &whileWaiting)
{
    std::atomic<bool> done{false};
    auto outcome = desktop::SingleInstance::Outcome::First;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        desktop::SingleInstance later(dataDir);
        outcome = claimAndWait(later, timeoutMs, command);
        if (older)
            *older = later.olderCopy();
        done = true;
    }));
    thread->start();
    if (whileWaiting)
        whileWaiting();
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < 4 * timeoutMs + 5000)
        QTest::qWait(5);
    thread->wait();
    return outcome;
}
} // namespace

desktop::SingleInstance::Outcome claimElsewhere(const QString &dataDir, int timeoutMs, std::function<void()> whileWaiting)
{
    return claimInThread(dataDir, timeoutMs, std::nullopt, nullptr, whileWaiting);
}

desktop::SingleInstance::Outcome claimElsewhere(const QString &dataDir, int timeoutMs,
                                                const core::instanceprotocol::Command &command, bool *older)
{
    return claimInThread(dataDir, timeoutMs, command, older, {});
}

sockaddr_un socketAddress(const QString &path)
{
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    memcpy(addr.sun_path, name.constData(), name.size() + 1);
    return addr;
}

} // namespace testsupport
