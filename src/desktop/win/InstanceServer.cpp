// The running copy listens on a named pipe that only its user may open (Qt's user access option
// sets the pipe's access list).
#include "desktop/InstanceServer.h"
#include "core/InstanceProtocol.h"
#include "desktop/Logging.h"
#include "desktop/RequestBatch.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <memory>
#include <utility>

namespace desktop {

using namespace core::instanceprotocol;

struct InstanceServer::Private {
    Private(InstanceServer *server, const QString &name) : q(server), address(name) {}

    InstanceServer *q;
    QString address;
    QLocalServer *server = nullptr;
    QString error;
    int callers = 0;
    RequestBatch requests;
    bool answering = false;

    void takeConnections();
    void serve(QLocalSocket *socket);
};

InstanceServer::InstanceServer(const QString &address, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>(this, address))
{
}

InstanceServer::~InstanceServer()
{
    // Callers go before the count they keep, and tell it nothing on their way out.
    const QList<QLocalSocket *> open = findChildren<QLocalSocket *>(Qt::FindDirectChildrenOnly);
    for (QLocalSocket *socket : open) {
        socket->disconnect();
        delete socket;
    }
    delete d->server;
}

QString InstanceServer::address() const
{
    return d->address;
}

bool InstanceServer::isListening() const
{
    return d->server && d->server->isListening();
}

int InstanceServer::callers() const
{
    return d->callers;
}

bool InstanceServer::listen()
{
    if (isListening())
        return true;
    // A pipe goes with the process that made it: nothing is left to replace.
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(QFileInfo(d->address).fileName())) {
        qCWarning(logInstance, "cannot listen on %s: %s", qPrintable(d->address), qPrintable(server->errorString()));
        d->error = server->errorString();
        delete server;
        return false;
    }
    d->server = server;
    connect(server, &QLocalServer::newConnection, this, [this] {
        if (d->answering)
            d->takeConnections();
    });
    qCDebug(logInstance, "listening on %s", qPrintable(server->fullServerName()));
    return true;
}

QString InstanceServer::errorString() const
{
    return d->error;
}

void InstanceServer::answerRequests(Handler handler, CommandHandler commands)
{
    d->requests.setHandler(std::move(handler));
    d->requests.setCommandHandler(std::move(commands));
    d->answering = true;
    if (d->server)
        d->takeConnections();
}

void InstanceServer::Private::takeConnections()
{
    while (QLocalSocket *socket = server->nextPendingConnection()) {
        socket->setParent(q);
        if (callers >= MaxCallers) {
            socket->abort(); // busy: the caller tries again or gives up
            socket->deleteLater();
        } else {
            serve(socket);
        }
    }
}

void InstanceServer::Private::serve(QLocalSocket *socket)
{
    ++callers;
    // Dropped: let go, and counted out; waiting: its request is in, its answer waits for the next
    // raise.
    struct State {
        bool dropped = false;
        bool waiting = false;
        QByteArray received;
    };
    auto state = std::make_shared<State>();
    // The pipe is read no further ahead than a whole request may reach.
    socket->setReadBufferSize(MaxLineBytes + MaxCommandBytes);
    const auto drop = [this, socket, state] {
        if (std::exchange(state->dropped, true))
            return;
        --callers;
        socket->disconnectFromServer();
        socket->deleteLater();
    };
    const auto answerAndDrop = [socket, state, drop](const QByteArray &answer) {
        if (state->dropped)
            return;
        socket->write(answer);
        socket->flush();
        drop();
    };
    const auto takeRequest = [this, socket, state, drop, answerAndDrop] {
        if (state->dropped || state->waiting)
            return;
        // Never more than the request says is to come, and never more than a command may be.
        Incoming in = readRequest(state->received);
        while (in.state == Incoming::State::Incomplete && socket->bytesAvailable() > 0) {
            state->received += socket->read(in.wanted);
            in = readRequest(state->received);
        }
        if (in.state == Incoming::State::Incomplete)
            return;
        state->waiting = true;
        switch (in.state) {
        case Incoming::State::Incomplete:
        case Incoming::State::Bad: return drop();
        case Incoming::State::TooLong: return answerAndDrop(answerLine(Answer::TooLong));
        case Incoming::State::Show: return requests.add(socket, answerAndDrop);
        case Incoming::State::Command: return requests.addCommand(socket, in.command, answerAndDrop);
        }
    };
    QObject::connect(socket, &QLocalSocket::readyRead, socket, takeRequest);
    QObject::connect(socket, &QLocalSocket::disconnected, socket, drop);
    // What arrived just before the deadline still counts, and waits for its answer.
    QTimer::singleShot(IdleCallerMs, socket, [takeRequest, drop, state] {
        takeRequest();
        if (!state->waiting)
            drop();
    });
    takeRequest(); // it may have written before being taken
}

} // namespace desktop
