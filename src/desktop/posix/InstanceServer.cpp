#include "desktop/InstanceServer.h"
#include "core/InstanceProtocol.h"
#include "desktop/Logging.h"
#include "core/files/FileResult.h"
#include "desktop/RequestBatch.h"
#include "desktop/posix/SocketAddress.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace desktop {

using namespace core::instanceprotocol;

namespace {
// Connections taken in one turn of the event loop, so that a flood cannot hold the loop.
constexpr int AcceptsPerTurn = 32;
// With no descriptor left to take a caller, the listener rests this long.
constexpr int RestWhenOutOfDescriptorsMs = 100;

int openSpare()
{
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

// One caller: its socket, what it has sent so far, and the watch on it.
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
    bool waiting = false; // its request is in, its answer waits for the next raise

private:
    int *const m_count;
};
} // namespace

struct InstanceServer::Private {
    Private(InstanceServer *server, const QString &name) : q(server), address(name) {}

    InstanceServer *const q;
    const QString address;
    int listenFd = -1;
    QString error;
    int spareFd = -1;
    int callers = 0;
    QSocketNotifier *notifier = nullptr;
    RequestBatch requests;

    void takeConnections();
    bool acceptAndCloseOne();
    void serve(int fd);
};

InstanceServer::InstanceServer(const QString &address, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>(this, address))
{
}

InstanceServer::~InstanceServer()
{
    if (d->listenFd >= 0) {
        delete d->notifier;
        d->notifier = nullptr;
        ::close(d->listenFd);
        ::unlink(QFile::encodeName(d->address).constData());
    }
    if (d->spareFd >= 0)
        ::close(d->spareFd);
    // The callers, its only children left, before the count they keep.
    qDeleteAll(findChildren<QObject *>(Qt::FindDirectChildrenOnly));
}

QString InstanceServer::address() const
{
    return d->address;
}

bool InstanceServer::isListening() const
{
    return d->listenFd >= 0;
}

int InstanceServer::callers() const
{
    return d->callers;
}

bool InstanceServer::listen()
{
    if (d->listenFd >= 0)
        return true;
    sockaddr_un addr;
    if (!socketAddress(d->address, &addr)) {
        qCWarning(logInstance, "cannot listen on %s: the name is too long", qPrintable(d->address));
        d->error = QStringLiteral("the name is too long");
        return false;
    }
    // Only a name nobody answers on is replaced: a copy that was killed left it.
    ::unlink(addr.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // The folder is this user's alone already; the socket itself is too.
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0 ||
        ::chmod(addr.sun_path, S_IRWXU) != 0 || ::listen(fd, 16) != 0) {
        d->error = core::errnoText(errno);
        qCWarning(logInstance, "cannot listen on %s: %s", qPrintable(d->address), qPrintable(d->error));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    d->listenFd = fd;
    qCDebug(logInstance, "listening on %s", qPrintable(d->address));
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
    if (d->listenFd < 0)
        return;
    if (!d->notifier) {
        d->notifier = new QSocketNotifier(d->listenFd, QSocketNotifier::Read, this);
        connect(d->notifier, &QSocketNotifier::activated, this, [this] { d->takeConnections(); });
    }
    d->takeConnections();
}

void InstanceServer::Private::takeConnections()
{
    if (spareFd < 0)
        spareFd = openSpare();
    for (int taken = 0; taken < AcceptsPerTurn; ++taken) {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            if (callers >= MaxCallers)
                ::close(fd); // busy: the caller tries again or gives up
            else
                serve(fd);
        } else if (errno == EMFILE || errno == ENFILE) {
            // The waiting caller would wake the notifier for ever: take it with the spare
            // descriptor and close it, or rest while none is free.
            if (!acceptAndCloseOne()) {
                notifier->setEnabled(false);
                QTimer::singleShot(RestWhenOutOfDescriptorsMs, q, [this] {
                    if (notifier)
                        notifier->setEnabled(true);
                });
                return;
            }
        } else if (errno != EINTR && errno != ECONNABORTED) {
            return; // EAGAIN: no one else waits
        }
    }
}

bool InstanceServer::Private::acceptAndCloseOne()
{
    if (spareFd < 0)
        return false;
    ::close(spareFd);
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    spareFd = openSpare();
    return fd >= 0;
}

void InstanceServer::Private::serve(int fd)
{
    auto *caller = new Caller(fd, &callers, q);

    // A few bytes into an empty socket: they are all taken at once, and stay readable after the
    // close.
    auto answerAndDrop = [caller](const QByteArray &answer) {
        if (caller->dropped)
            return;
        if (::send(caller->fd, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL | MSG_DONTWAIT) < 0)
            qCDebug(logInstance, "cannot answer another copy: %s", std::strerror(errno));
        caller->drop();
    };
    auto takeRequest = [this, caller, answerAndDrop] {
        if (caller->dropped || caller->waiting)
            return;
        Incoming in = readRequest(caller->received);
        // Never more than the request says is to come, and never more than a command may be.
        char chunk[16384];
        while (in.state == Incoming::State::Incomplete) {
            const ssize_t n = ::recv(caller->fd, chunk, size_t(std::min<qsizetype>(in.wanted, sizeof chunk)), 0);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                return;
            if (n <= 0) {
                caller->drop(); // gone, or failed, before a whole request
                return;
            }
            caller->received.append(chunk, n);
            in = readRequest(caller->received);
        }
        caller->notifier->setEnabled(false);
        caller->waiting = true;
        switch (in.state) {
        case Incoming::State::Incomplete:
        case Incoming::State::Bad: return caller->drop();
        case Incoming::State::TooLong: return answerAndDrop(answerLine(Answer::TooLong));
        case Incoming::State::Show: return requests.add(caller, answerAndDrop);
        case Incoming::State::Command: return requests.addCommand(caller, in.command, answerAndDrop);
        }
    };
    QObject::connect(caller->notifier, &QSocketNotifier::activated, caller, takeRequest);
    // What arrived just before the deadline still counts, and waits for its answer.
    QTimer::singleShot(IdleCallerMs, caller, [caller, takeRequest] {
        takeRequest();
        if (!caller->waiting)
            caller->drop();
    });
    takeRequest(); // it may have written before being taken
}

} // namespace desktop
