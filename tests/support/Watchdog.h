#pragma once
// Ends the test run with a message when the code under test waits too long or reads too much, so
// that a hang or a runaway read fails its case instead of stalling the suite or the machine.
#include <QByteArray>
#include <QFile>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace testsupport {

class Watchdog {
public:
    // Memory is counted from the resident size at construction.
    Watchdog(const char *what, int seconds, qint64 extraMegabytes = 1024)
        : m_what(what), m_ceiling(residentBytes() + extraMegabytes * 1024 * 1024)
    {
        m_thread = std::thread([this, seconds] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
            std::unique_lock lock(m_mutex);
            while (!m_done) {
                if (std::chrono::steady_clock::now() >= deadline)
                    qFatal("%s: still waiting after %d s", m_what.constData(), seconds);
                if (residentBytes() > m_ceiling)
                    qFatal("%s: %lld MB in memory, more than %lld", m_what.constData(), residentBytes() >> 20,
                           m_ceiling >> 20);
                m_wake.wait_for(lock, std::chrono::milliseconds(20));
            }
        });
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

    static qint64 residentBytes()
    {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return 0;
        const QList<QByteArray> fields = statm.readAll().split(' ');
        return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
    }

private:
    QByteArray m_what;
    qint64 m_ceiling;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace testsupport
