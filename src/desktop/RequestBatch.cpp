#include "desktop/RequestBatch.h"
#include "desktop/InstanceProtocol.h"

namespace desktop {

RequestBatch::RequestBatch()
{
    m_next.setSingleShot(true);
    QObject::connect(&m_next, &QTimer::timeout, &m_next, [this] { run(); });
}

void RequestBatch::add(QObject *caller, Reply reply)
{
    m_waiting.append({caller, std::move(reply)});
    if (!m_lastRun.isValid() || m_lastRun.elapsed() >= InstanceServer::RaiseIntervalMs)
        run();
    else if (!m_next.isActive())
        m_next.start(int(InstanceServer::RaiseIntervalMs - m_lastRun.elapsed()));
}

void RequestBatch::run()
{
    m_lastRun.start();
    const bool shown = m_handler && m_handler();
    const char *answer = shown ? instanceprotocol::ShownAnswer : instanceprotocol::HiddenAnswer;
    for (const auto &[caller, reply] : std::exchange(m_waiting, {}))
        if (caller)
            reply(answer);
}

} // namespace desktop
