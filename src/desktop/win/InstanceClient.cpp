// A later copy asks over the running copy's named pipe.
#include "desktop/InstanceClient.h"
#include "desktop/InstanceProtocol.h"
#include "desktop/Logging.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTimer>

namespace desktop {

using namespace instanceprotocol;

namespace {
// Turned away because the copy serves as many callers as it takes, or its pipe is busy.
constexpr int TurnedAwayRetryMs = 20;
} // namespace

struct InstanceClient::Private {
    Private(InstanceClient *client, const QString &address);

    void startAttempt();
    void readAnswer();
    void turnedAway();
    void closeSocket();
    void finish(Answer answer);

    InstanceClient *const q;
    QString pipeName;
    bool asking = false;
    int generation = 0; // one per ask(), so that an answer handler that asks again is told apart
    QLocalSocket *socket = nullptr;
    QByteArray answer;
    QDeadlineTimer until;
    QTimer deadline;
    QTimer pause;
};

InstanceClient::Private::Private(InstanceClient *client, const QString &address)
    : q(client), pipeName(address.isEmpty() ? QString() : QFileInfo(address).fileName())
{
    deadline.setSingleShot(true);
    pause.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, q, [this] {
        const int asking = generation;
        if (socket)
            readAnswer(); // what arrived just before the deadline still counts
        if (generation == asking && this->asking)
            finish(Answer::NoAnswer);
    });
    QObject::connect(&pause, &QTimer::timeout, q, [this] { startAttempt(); });
}

InstanceClient::InstanceClient(const QString &address, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>(this, address))
{
}

InstanceClient::~InstanceClient()
{
    d->closeSocket();
}

bool InstanceClient::isAsking() const
{
    return d->asking;
}

void InstanceClient::ask(int timeoutMs)
{
    d->closeSocket();
    d->pause.stop();
    ++d->generation;
    d->asking = true;
    d->until = QDeadlineTimer(timeoutMs);
    d->deadline.start(timeoutMs);
    d->startAttempt();
}

void InstanceClient::Private::startAttempt()
{
    if (pipeName.isEmpty())
        return finish(Answer::NoAnswer);
    socket = new QLocalSocket(q);
    // Opening a pipe is answered at once: there is none, it is busy, or it is open.
    socket->connectToServer(pipeName);
    if (!socket->waitForConnected(0) && socket->state() != QLocalSocket::ConnectedState) {
        const QLocalSocket::LocalSocketError error = socket->error();
        closeSocket();
        if (error == QLocalSocket::ServerNotFoundError)
            return finish(Answer::Nobody);
        if (error == QLocalSocket::SocketTimeoutError || error == QLocalSocket::ConnectionRefusedError)
            return turnedAway();
        return finish(Answer::NoAnswer);
    }
    QObject::connect(socket, &QLocalSocket::readyRead, q, [this] { readAnswer(); });
    QObject::connect(socket, &QLocalSocket::disconnected, q, [this] {
        if (socket && socket->bytesAvailable() == 0 && answer.isEmpty())
            turnedAway();
        else if (socket)
            readAnswer();
    });
    socket->write(Request);
    socket->flush();
}

void InstanceClient::Private::readAnswer()
{
    if (!socket)
        return;
    answer += socket->read(MaxLineBytes - answer.size());
    if (const std::optional<Answer> said = answerIn(answer))
        return finish(*said);
    if (socket->state() == QLocalSocket::UnconnectedState)
        finish(Answer::NoAnswer);
}

void InstanceClient::Private::turnedAway()
{
    closeSocket();
    if (until.hasExpired())
        return finish(Answer::NoAnswer);
    pause.start(TurnedAwayRetryMs);
}

void InstanceClient::Private::closeSocket()
{
    if (socket) {
        QLocalSocket *gone = socket;
        socket = nullptr;
        gone->disconnect(q);
        gone->abort();
        gone->deleteLater();
    }
    answer.clear();
}

void InstanceClient::Private::finish(Answer result)
{
    closeSocket();
    deadline.stop();
    pause.stop();
    asking = false;
    qCDebug(logInstance, "asked: %s", nameOf(result));
    emit q->answered(result); // last: the handler may ask again
}

} // namespace desktop
