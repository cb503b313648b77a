#include "desktop/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace desktop {

namespace {
const QByteArray Request = "show\n";
const QByteArray ShownAnswer = "shown\n";
const QByteArray HiddenAnswer = "hidden\n";
// Connections taken in one turn of the event loop, so that a flood cannot hold the loop.
constexpr int AcceptsPerTurn = 32;
// With no descriptor left to take a caller, the listener rests this long.
constexpr int RestWhenOutOfDescriptorsMs = 100;

int openSpare()
{
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

bool isPrivateDirectory(const QString &dir)
{
    struct stat st = {};
    return !dir.isEmpty() && ::lstat(QFile::encodeName(dir).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// Leaves room for the longest name placed in the directory.
bool fitsSocketPath(const QString &dir)
{
    const QString longest =
        dir + QStringLiteral("/memovane-") + QString(32, QLatin1Char('0')) + QStringLiteral(".lock");
    return QFile::encodeName(longest).size() < qsizetype(sizeof(sockaddr_un::sun_path));
}

// Plain POSIX sockets rather than QtNetwork's: loading that library and the ones it pulls in
// would cost every start 1.5 MB of memory for these few bytes.
bool addressOf(const QString &path, sockaddr_un *addr)
{
    const QByteArray name = QFile::encodeName(path);
    *addr = {};
    addr->sun_family = AF_UNIX;
    if (name.size() >= qsizetype(sizeof addr->sun_path))
        return false;
    memcpy(addr->sun_path, name.constData(), name.size() + 1);
    return true;
}

// Waits until `fd` is ready for `events`; false when the deadline passes first.
bool waitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

// One caller of the first copy: its socket, what it has sent so far, and the watch on it.
class Caller : public QObject {
public:
    Caller(int socket, int *count, QObject *parent)
        : QObject(parent), fd(socket), notifier(new QSocketNotifier(socket, QSocketNotifier::Read)), m_count(count)
    {
        ++*m_count;
    }
    ~Caller() override
    {
        delete notifier;
        ::close(fd);
        --*m_count;
    }
    void drop()
    {
        dropped = true;
        notifier->setEnabled(false);
        deleteLater();
    }
    const int fd;
    QSocketNotifier *const notifier;
    QByteArray received;
    bool dropped = false;

private:
    int *const m_count;
};
} // namespace

SingleInstance::SingleInstance(const QString &dataDirectory, QObject *parent) : QObject(parent)
{
    if (!dataDirectory.isEmpty())
        m_folderLockPath = QDir(dataDirectory).filePath(QLatin1String(FolderLockName));
    const QString dir = userDirectory();
    if (dir.isEmpty())
        return;
    const QString key = keyFor(dataDirectory);
    m_serverPath = dir + QLatin1Char('/') + key;
    m_lockPath = m_serverPath + QStringLiteral(".lock");
}

SingleInstance::~SingleInstance()
{
    if (m_listenFd >= 0) {
        delete m_notifier;
        ::close(m_listenFd);
        ::unlink(QFile::encodeName(m_serverPath).constData());
    }
    if (m_spareFd >= 0)
        ::close(m_spareFd);
    // Callers first: they count themselves out of this object.
    qDeleteAll(findChildren<QObject *>(Qt::FindDirectChildrenOnly));
    releaseFolder();
}

// The lock file stays when the program ends: removing it would let a copy that opened it just
// before lock a file that no longer has a name, beside one that creates it afresh.
SingleInstance::FolderLock SingleInstance::lockFolder()
{
    if (m_folderFd >= 0)
        return FolderLock::Taken;
    if (m_folderLockPath.isEmpty())
        return FolderLock::Unavailable;
    const QByteArray path = QFile::encodeName(m_folderLockPath);
    // Never through a link, and never inherited by what the program starts (the mail handler
    // would hold the folder after the program ended).
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); // a read-only folder
    struct stat st = {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0)
        return FolderLock::Unavailable;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_folderFd = fd;
            return FolderLock::Taken;
        }
        if (errno != EINTR)
            break;
    }
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? FolderLock::Held : FolderLock::Unavailable;
}

void SingleInstance::releaseFolder()
{
    if (m_folderFd >= 0)
        ::close(m_folderFd);
    m_folderFd = -1;
}

QString SingleInstance::keyFor(const QString &dataDirectory)
{
    const QFileInfo info(dataDirectory);
    QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(info.absoluteFilePath());
    const QByteArray input = canonical.toUtf8() + '\n' + QByteArray::number(::geteuid());
    const QByteArray hex = QCryptographicHash::hash(input, QCryptographicHash::Sha256).toHex().left(32);
    return QStringLiteral("memovane-") + QString::fromLatin1(hex);
}

QString SingleInstance::userDirectory()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateDirectory(runtime) && fitsSocketPath(runtime))
        return QDir::cleanPath(runtime);
    const QString own = QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/memovane-") + QString::number(::geteuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700); // may exist already: checked below
    if (isPrivateDirectory(own) && fitsSocketPath(own))
        return own;
    return QString();
}

// A copy serving as many callers as it takes closes the others at once: ask again.
SingleInstance::Asked SingleInstance::askRunningCopy(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const Asked asked = askOnce(deadline);
        if (asked != Asked::Busy)
            return asked;
        if (deadline.hasExpired())
            return Asked::NoAnswer;
        QThread::msleep(20);
    }
}

SingleInstance::Asked SingleInstance::askOnce(const QDeadlineTimer &deadline)
{
    sockaddr_un addr;
    if (!addressOf(m_serverPath, &addr))
        return Asked::NoAnswer;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Asked::NoAnswer;
    const auto closeSocket = qScopeGuard([fd] { ::close(fd); });
    while (::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0) {
        // No socket, or one that nobody listens on any more (its copy was killed).
        if (errno == ENOENT || errno == ECONNREFUSED)
            return Asked::Nobody;
        // A full queue of callers: the listener is busy, try again shortly.
        if ((errno != EAGAIN && errno != EINTR) || deadline.hasExpired())
            return Asked::NoAnswer;
        QThread::msleep(10);
    }
    qsizetype sent = 0;
    while (sent < Request.size()) {
        const ssize_t n = ::send(fd, Request.constData() + sent, Request.size() - sent, MSG_NOSIGNAL);
        if (n > 0)
            sent += n;
        else if (n < 0 && (errno == EPIPE || errno == ECONNRESET))
            return Asked::Busy;
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return Asked::NoAnswer;
        else if (!waitFor(fd, POLLOUT, deadline))
            return Asked::NoAnswer;
    }
    QByteArray answer;
    for (;;) {
        const qsizetype end = answer.indexOf('\n');
        if (end >= 0) {
            answer.truncate(end + 1);
            break;
        }
        if (answer.size() >= MaxRequestBytes || !waitFor(fd, POLLIN, deadline))
            return Asked::NoAnswer;
        char chunk[MaxRequestBytes];
        const ssize_t n = ::recv(fd, chunk, size_t(MaxRequestBytes - answer.size()), 0);
        if (answer.isEmpty() && (n == 0 || (n < 0 && errno == ECONNRESET)))
            return Asked::Busy;
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
            return Asked::NoAnswer; // closed, or failed, before a whole answer
        if (n > 0)
            answer.append(chunk, n);
    }
    if (answer == ShownAnswer)
        return Asked::Shown;
    if (answer == HiddenAnswer)
        return Asked::Hidden;
    return Asked::NoAnswer;
}

bool SingleInstance::listen()
{
    sockaddr_un addr;
    if (!addressOf(m_serverPath, &addr))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // The folder is this user's alone already; the socket itself is too.
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0 ||
        ::chmod(addr.sun_path, S_IRWXU) != 0 || ::listen(fd, 16) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    m_listenFd = fd;
    return true;
}

SingleInstance::Outcome SingleInstance::claim(int timeoutMs)
{
    auto outcome = [](Asked asked) {
        switch (asked) {
        case Asked::Shown: return Outcome::Shown;
        case Asked::Hidden: return Outcome::Hidden;
        default: return Outcome::NoAnswer;
        }
    };
    QDeadlineTimer lockDeadline(timeoutMs);

    // The data directory's lock decides; the socket only reaches the copy that holds it.
    FolderLock folder;
    while ((folder = lockFolder()) == FolderLock::Held) {
        // The holder may not listen yet: it took the lock a moment ago.
        const Asked asked = m_serverPath.isEmpty() ? Asked::Nobody : askRunningCopy(timeoutMs);
        if (asked != Asked::Nobody)
            return outcome(asked);
        if (m_serverPath.isEmpty() || lockDeadline.hasExpired()) {
            std::fprintf(stderr, "memovane: another copy uses this data folder but cannot be reached\n");
            return Outcome::NoAnswer;
        }
        QThread::msleep(20);
    }
    if (folder == FolderLock::Unavailable && !m_folderLockPath.isEmpty())
        std::fprintf(stderr, "memovane: cannot lock the data folder; only the socket keeps a second copy out\n");
    auto release = qScopeGuard([this] { releaseFolder(); });

    if (m_serverPath.isEmpty()) {
        std::fprintf(stderr, "memovane: no private folder for the single-instance socket; "
                             "a later copy cannot bring this one's bar forward\n");
        if (folder == FolderLock::Taken)
            release.dismiss();
        return Outcome::First;
    }

    for (;;) {
        Asked asked = askRunningCopy(timeoutMs);
        if (asked != Asked::Nobody)
            return outcome(asked);

        // Whoever holds the lock is deciding whether it is the first copy; a holder that was
        // killed leaves a lock that QLockFile takes over. Age alone never makes it stale.
        QLockFile lock(m_lockPath);
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0) && lock.error() == QLockFile::LockFailedError) {
            if (lockDeadline.hasExpired())
                return Outcome::NoAnswer;
            QThread::msleep(20);
            continue;
        }
        // The holder before us may have started listening meanwhile.
        asked = askRunningCopy(timeoutMs);
        if (asked != Asked::Nobody)
            return outcome(asked);

        // Only a file nobody listens on can be left here: a copy that was killed.
        if (m_listenFd < 0) {
            ::unlink(QFile::encodeName(m_serverPath).constData());
            if (!listen())
                std::fprintf(stderr, "memovane: cannot listen on %s: %s\n", qPrintable(m_serverPath),
                             std::strerror(errno));
        }
        release.dismiss();
        return Outcome::First;
    }
}

bool SingleInstance::isListening() const
{
    return m_listenFd >= 0;
}

void SingleInstance::answerRequests(Handler handler)
{
    m_handler = std::move(handler);
    if (m_listenFd < 0)
        return;
    if (!m_notifier) {
        m_notifier = new QSocketNotifier(m_listenFd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::takeConnections);
    }
    takeConnections();
}

void SingleInstance::takeConnections()
{
    if (m_spareFd < 0)
        m_spareFd = openSpare();
    for (int taken = 0; taken < AcceptsPerTurn; ++taken) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            if (m_callers >= MaxCallers)
                ::close(fd); // busy: the caller tries again or gives up
            else
                serve(fd);
        } else if (errno == EMFILE || errno == ENFILE) {
            // The waiting caller would wake the notifier for ever: take it with the spare
            // descriptor and close it, or rest while none is free.
            if (!acceptAndCloseOne()) {
                m_notifier->setEnabled(false);
                QTimer::singleShot(RestWhenOutOfDescriptorsMs, this, [this] {
                    if (m_notifier)
                        m_notifier->setEnabled(true);
                });
                return;
            }
        } else if (errno != EINTR && errno != ECONNABORTED) {
            return; // EAGAIN: no one else waits
        }
    }
}

bool SingleInstance::acceptAndCloseOne()
{
    if (m_spareFd < 0)
        return false;
    ::close(m_spareFd);
    const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    m_spareFd = openSpare();
    return fd >= 0;
}

void SingleInstance::serve(int fd)
{
    auto *caller = new Caller(fd, &m_callers, this);

    auto readRequest = [this, caller] {
        if (caller->dropped)
            return;
        char chunk[MaxRequestBytes];
        const ssize_t n = ::recv(caller->fd, chunk, size_t(MaxRequestBytes - caller->received.size()), 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (n <= 0) {
            caller->drop(); // gone, or failed, before a whole request
            return;
        }
        caller->received.append(chunk, n);
        const qsizetype end = caller->received.indexOf('\n');
        if (end < 0) {
            if (caller->received.size() >= MaxRequestBytes)
                caller->drop();
            return;
        }
        if (caller->received.left(end + 1) != Request) {
            caller->drop();
            return;
        }
        caller->notifier->setEnabled(false);
        const bool shown = m_handler && m_handler();
        const QByteArray &answer = shown ? ShownAnswer : HiddenAnswer;
        // A few bytes into an empty socket: they are all taken at once, and stay readable after
        // the close.
        if (::send(caller->fd, answer.constData(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0)
            std::fprintf(stderr, "memovane: cannot answer another copy: %s\n", std::strerror(errno));
        caller->drop();
    };
    connect(caller->notifier, &QSocketNotifier::activated, caller, readRequest);
    // What arrived just before the deadline still counts.
    QTimer::singleShot(IdleCallerMs, caller, [caller, readRequest] {
        readRequest();
        caller->drop();
    });
    readRequest(); // it may have written before being taken
}

} // namespace desktop
