#include "desktop/RequestBatch.h"
#include "core/InstanceProtocol.h"

namespace desktop {

RequestBatch::RequestBatch()
{
    m_next.setSingleShot(true);
    // A coarse timer may fire up to 5 % early, which would raise the bar twice within the interval.
    m_next.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_next, &QTimer::timeout, &m_next, [this] { runOrWait(); });
}

void RequestBatch::add(QObject *caller, Reply reply)
{
    m_waiting.append({caller, std::move(reply)});
    if (!m_next.isActive())
        runOrWait();
}

void RequestBatch::addCommand(QObject *caller, const core::instanceprotocol::Command &command, const Reply &reply)
{
    using core::instanceprotocol::Answer;
    const QPointer<QObject> asking(caller);
    const Answer answer = m_commandHandler ? m_commandHandler(command) : Answer::Unknown;
    // The handler may have run a loop of its own (a message), in which the caller went.
    if (asking)
        reply(core::instanceprotocol::answerLine(answer));
}

void RequestBatch::runOrWait()
{
    if (!m_lastRun.isValid() || m_lastRun.elapsed() >= InstanceServer::RaiseIntervalMs)
        run();
    else
        m_next.start(int(InstanceServer::RaiseIntervalMs - m_lastRun.elapsed()));
}

void RequestBatch::run()
{
    m_lastRun.start();
    const bool shown = m_handler && m_handler();
    using namespace core::instanceprotocol;
    const QByteArray answer = answerLine(shown ? Answer::Shown : Answer::Hidden) + TakesCommandsLine;
    for (const auto &[caller, reply] : std::exchange(m_waiting, {}))
        if (caller)
            reply(answer);
}

} // namespace desktop
