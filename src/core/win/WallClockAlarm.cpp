// The alarm as a waitable timer at an absolute time: Windows moves it with every setting of the
// clock and signals it on resume when the moment passed during sleep (without waking the machine).
#include "core/due/WallClockAlarm.h"

#include "core/win/Win32Error.h"

#include <QWinEventNotifier>

#include <algorithm>

#include <windows.h>

namespace core {

struct WallClockAlarm::System {
    HANDLE timer = nullptr;
    std::unique_ptr<QWinEventNotifier> notifier;
    QString problem;
};

WallClockAlarm::WallClockAlarm(QObject *parent) : QObject(parent), m_system(std::make_unique<System>())
{
    m_system->timer = ::CreateWaitableTimerW(nullptr, FALSE, nullptr);
    if (!m_system->timer) {
        m_system->problem = win::errorText(::GetLastError());
        return;
    }
    m_system->notifier = std::make_unique<QWinEventNotifier>(m_system->timer);
    m_system->notifier->setEnabled(false);
    connect(m_system->notifier.get(), &QWinEventNotifier::activated, this, [this] {
        m_system->notifier->setEnabled(false);
        emit rang();
    });
}

WallClockAlarm::~WallClockAlarm()
{
    m_system->notifier.reset();
    if (m_system->timer)
        ::CloseHandle(m_system->timer);
}

QString WallClockAlarm::problem() const
{
    return m_system->problem;
}

void WallClockAlarm::ringAt(const std::optional<QDateTime> &when)
{
    if (!m_system->timer)
        return;
    ::CancelWaitableTimer(m_system->timer);
    m_system->notifier->setEnabled(false);
    if (!when)
        return;
    // A positive due time is absolute, in 100 ns since 1601 in UTC.
    constexpr qint64 EpochOffset = 116444736000000000LL;
    LARGE_INTEGER due;
    due.QuadPart = std::max<qint64>(when->toMSecsSinceEpoch(), 0) * 10'000 + EpochOffset;
    if (::SetWaitableTimer(m_system->timer, &due, 0, nullptr, nullptr, FALSE))
        m_system->notifier->setEnabled(true);
}

} // namespace core
