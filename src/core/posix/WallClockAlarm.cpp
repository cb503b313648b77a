// The alarm as a timer descriptor on the real-time clock, at an absolute time: the kernel moves it
// with every setting of the clock and fires it on resume when the moment passed during a suspend.
// Where there is no such timer, a program's timer stands in, looking again at least every minute.
#include "core/due/WallClockAlarm.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/timerfd.h>
#include <unistd.h>

namespace core {

namespace {
constexpr qint64 FallbackLookMs = 60'000;
}

struct WallClockAlarm::System {
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    QTimer fallback;
    QString problem;
};

WallClockAlarm::WallClockAlarm(QObject *parent) : QObject(parent), m_system(std::make_unique<System>())
{
    m_system->fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    m_system->fallback.setSingleShot(true);
    connect(&m_system->fallback, &QTimer::timeout, this, &WallClockAlarm::rang);
    if (m_system->fd < 0) {
        m_system->problem = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_system->notifier = std::make_unique<QSocketNotifier>(m_system->fd, QSocketNotifier::Read);
    connect(m_system->notifier.get(), &QSocketNotifier::activated, this, [this] {
        // ECANCELED after a setting of the clock is a ring as well: the listener looks again.
        quint64 expirations = 0;
        while (::read(m_system->fd, &expirations, sizeof expirations) < 0 && errno == EINTR) {
        }
        emit rang();
    });
}

WallClockAlarm::~WallClockAlarm()
{
    m_system->notifier.reset();
    if (m_system->fd >= 0)
        ::close(m_system->fd);
}

QString WallClockAlarm::problem() const
{
    return m_system->problem;
}

void WallClockAlarm::ringAt(const std::optional<QDateTime> &when)
{
    if (m_system->fd < 0) {
        if (!when) {
            m_system->fallback.stop();
            return;
        }
        const qint64 ms = std::clamp<qint64>(QDateTime::currentDateTimeUtc().msecsTo(*when), 0, FallbackLookMs);
        m_system->fallback.start(int(ms));
        return;
    }
    itimerspec spec = {};
    if (when) {
        const qint64 ms = std::max<qint64>(when->toMSecsSinceEpoch(), 1); // 0 would disarm it
        spec.it_value.tv_sec = time_t(ms / 1000);
        spec.it_value.tv_nsec = long(ms % 1000) * 1'000'000;
    }
    ::timerfd_settime(m_system->fd, when ? TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET : 0, &spec, nullptr);
}

} // namespace core
