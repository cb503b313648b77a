#pragma once
// The running copy's answers to later copies. Requests to bring its bar forward come in batches:
// the handler runs at most once in InstanceServer::RaiseIntervalMs, and every request that came
// meanwhile waits for the next run and is answered with its outcome. Commands are carried out one
// by one as they come. Each system's server hands its callers here.
#include "core/InstanceProtocol.h"
#include "desktop/InstanceServer.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <utility>

namespace desktop {

class RequestBatch {
public:
    // Sends the answer to one caller and lets it go.
    using Reply = std::function<void(const QByteArray &answer)>;

    RequestBatch();
    void setHandler(InstanceServer::Handler handler) { m_handler = std::move(handler); }
    void setCommandHandler(InstanceServer::CommandHandler handler) { m_commandHandler = std::move(handler); }
    // `reply` runs once, at the next run of the handler, unless `caller` is gone by then.
    void add(QObject *caller, Reply reply);
    // `reply` runs at once with the command handler's answer.
    void addCommand(QObject *caller, const core::instanceprotocol::Command &command, const Reply &reply);

private:
    void runOrWait();
    void run();

    InstanceServer::Handler m_handler;
    InstanceServer::CommandHandler m_commandHandler;
    QElapsedTimer m_lastRun;
    QTimer m_next;
    QList<std::pair<QPointer<QObject>, Reply>> m_waiting;
};

} // namespace desktop
