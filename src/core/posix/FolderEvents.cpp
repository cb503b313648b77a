#include "core/sync/FolderEvents.h"

#include "core/files/FileResult.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {
qint64 nanoseconds(const timespec &t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

bool isOwnHiddenFile(QByteArrayView name)
{
    return name.startsWith(".Memovane ") || name.startsWith(".memovane.");
}
} // namespace

// The folder's own watch tells of every name in it that appears, goes, is renamed over or is
// written.
struct FolderEvents::System {
    QByteArray folder;
    int inotify = -1;
    int watch = -1;
    int initError = 0;
    std::unique_ptr<QSocketNotifier> notifier;
};

FolderEvents::FolderEvents(const QString &folder, QObject *parent) : QObject(parent), m_system(std::make_unique<System>())
{
    m_system->folder = QFile::encodeName(folder);
    m_system->inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_system->inotify < 0) {
        m_system->initError = errno;
        return;
    }
    m_system->notifier = std::make_unique<QSocketNotifier>(m_system->inotify, QSocketNotifier::Read);
    connect(m_system->notifier.get(), &QSocketNotifier::activated, this, [this] {
        alignas(inotify_event) char buffer[16 * 1024];
        bool relevant = false;
        for (;;) {
            const ssize_t got = ::read(m_system->inotify, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
                    // The folder itself went: watched again, if it comes back, at the check.
                    if (event->mask & IN_IGNORED)
                        m_system->watch = -1;
                    relevant = true;
                    continue;
                }
                if (event->len == 0 || !isOwnHiddenFile(QByteArrayView(event->name, qsizetype(std::strlen(event->name)))))
                    relevant = true;
            }
        }
        if (relevant)
            emit changed();
    });
}

FolderEvents::~FolderEvents()
{
    m_system->notifier.reset();
    if (m_system->inotify >= 0)
        ::close(m_system->inotify);
}

QString FolderEvents::watch()
{
    if (m_system->inotify < 0)
        return errnoText(m_system->initError);
    if (m_system->watch >= 0)
        return {};
    m_system->watch = ::inotify_add_watch(m_system->inotify, m_system->folder.constData(),
                                          IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                              IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
    return m_system->watch < 0 ? errnoText(errno) : QString();
}

bool stampOf(const QString &path, std::optional<FileStamp> *stamp)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        *stamp = FileStamp{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), nanoseconds(st.st_mtim),
                           nanoseconds(st.st_ctim)};
        return true;
    }
    stamp->reset();
    return errno == ENOENT || errno == ENOTDIR;
}

qint64 clockNs()
{
    timespec clock;
    ::clock_gettime(CLOCK_REALTIME, &clock);
    return nanoseconds(clock);
}

} // namespace core
