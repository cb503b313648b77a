#include "support/OtherCopy.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSemaphore>
#include <QThread>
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
    QSemaphore ready;
    m_thread.reset(QThread::create([this, socketPath, reply, &ready] {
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

} // namespace testsupport
