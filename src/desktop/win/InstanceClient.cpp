// A later copy asks over the running copy's named pipe.
#include "desktop/InstanceClient.h"
#include "core/InstanceProtocol.h"
#include "desktop/Logging.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTimer>

namespace desktop {

using namespace core::instanceprotocol;

namespace {
// Turned away because the copy serves as many callers as it takes, or its pipe is busy.
constexpr int TurnedAwayRetryMs = 20;
} // namespace

struct InstanceClient::Private {
    Private(InstanceClient *client, const QString &address);

    void begin(int timeoutMs, QByteArray bytes);
    void startAttempt();
    // Takes what came (all that is there once `ended`) and acts on it.
    void readAnswer(bool ended = false);
    void act(bool ended);
    void turnedAway();
    void closeSocket();
    void finish(Answer answer);

    InstanceClient *const q;
    QString pipeName;
    bool asking = false;
    QLocalSocket *socket = nullptr;
    QByteArray request;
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
        // An answer that came just before the deadline counts; anything else would start again
        // past it.
        if (socket)
            answer += socket->read(MaxLineBytes - answer.size());
        const InstanceClient::Next next = q->judge(answer, true, !q->m_command.isEmpty());
        if (socket && next.step == InstanceClient::Next::Step::Finish)
            return finish(next.answer);
        if (this->asking)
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
    m_command.clear();
    m_fallingBack = m_unknownWord = m_older = false;
    d->begin(timeoutMs, QByteArray(Request));
}

void InstanceClient::ask(int timeoutMs, const Command &command)
{
    m_command = commandRequest(command);
    m_fallingBack = m_unknownWord = m_older = false;
    if (m_command.isEmpty()) {
        d->closeSocket();
        d->asking = true;
        return d->finish(Answer::TooLong);
    }
    d->begin(timeoutMs, m_command);
}

void InstanceClient::Private::begin(int timeoutMs, QByteArray bytes)
{
    closeSocket();
    pause.stop();
    asking = true;
    request = std::move(bytes);
    until = QDeadlineTimer(timeoutMs);
    deadline.start(timeoutMs);
    startAttempt();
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
    QObject::connect(socket, &QLocalSocket::disconnected, q, [this] { readAnswer(true); });
    socket->write(request);
    socket->flush();
}

void InstanceClient::Private::readAnswer(bool ended)
{
    if (!socket)
        return;
    answer += socket->read(MaxLineBytes - answer.size());
    act(ended || socket->state() == QLocalSocket::UnconnectedState || answer.size() >= MaxLineBytes);
}

void InstanceClient::Private::act(bool ended)
{
    using Step = InstanceClient::Next::Step;
    const InstanceClient::Next next = q->judge(answer, ended, !q->m_command.isEmpty());
    switch (next.step) {
    case Step::Wait: return;
    case Step::Finish: return finish(next.answer);
    case Step::TurnedAway: return turnedAway();
    case Step::FallBack:
        q->m_fallingBack = true;
        request = QByteArray(Request);
        closeSocket();
        return startAttempt();
    case Step::Again:
        q->m_fallingBack = false;
        request = q->m_command;
        return turnedAway();
    }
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
