#pragma once
// The running copy's answers to requests to bring its bar forward, in batches: the handler runs at
// most once in InstanceServer::RaiseIntervalMs, and every request that came meanwhile waits for
// the next run and is answered with its outcome. Each system's server hands its callers here.
#include "desktop/InstanceServer.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <utility>

namespace desktop {

class RequestBatch {
public:
    // Sends the answer line to one caller and lets it go.
    using Reply = std::function<void(const char *answer)>;

    RequestBatch();
    void setHandler(InstanceServer::Handler handler) { m_handler = std::move(handler); }
    // `reply` runs once, at the next run of the handler, unless `caller` is gone by then.
    void add(QObject *caller, Reply reply);

private:
    void runOrWait();
    void run();

    InstanceServer::Handler m_handler;
    QElapsedTimer m_lastRun;
    QTimer m_next;
    QList<std::pair<QPointer<QObject>, Reply>> m_waiting;
};

} // namespace desktop
