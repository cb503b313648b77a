#include "desktop/InstanceClient.h"
#include "core/InstanceProtocol.h"
#include "desktop/Logging.h"
#include "core/files/FileResult.h"
#include "desktop/posix/SocketAddress.h"

#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <unistd.h>

namespace desktop {

using namespace core::instanceprotocol;

namespace {
// A full queue of callers: the listener is busy, try again shortly.
constexpr int FullQueueRetryMs = 10;
// Turned away because the copy serves as many callers as it takes.
constexpr int TurnedAwayRetryMs = 20;
} // namespace

struct InstanceClient::Private {
    explicit Private(InstanceClient *client, const QString &address);

    enum class Stage { Idle, Connecting, Sending, Receiving, Resting };
    using Step = void (Private::*)();

    void begin(int timeoutMs, QByteArray bytes);
    void startAttempt();
    void connectNow();
    void sendRequest();
    // Takes what came (all that is there once `ended`) and acts on it.
    void readAnswer();
    void receiveRest();
    void act(bool ended);
    void turnedAway();
    void rest(int ms, Step next);
    void onDeadline();
    QSocketNotifier *watch(QSocketNotifier::Type type, Step step);
    void closeSocket(bool now);
    void finish(Answer answer);

    InstanceClient *const q;
    sockaddr_un addr = {};
    bool addressFits = false;
    Stage stage = Stage::Idle;
    int fd = -1;
    QSocketNotifier *reading = nullptr;
    QSocketNotifier *writing = nullptr;
    QByteArray request;
    qsizetype sent = 0;
    QByteArray answer;
    QDeadlineTimer until;
    QTimer deadline;
    QTimer pause;
    Step afterPause = nullptr;
};

InstanceClient::Private::Private(InstanceClient *client, const QString &address) : q(client)
{
    addressFits = socketAddress(address, &addr);
    deadline.setSingleShot(true);
    pause.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, q, [this] { onDeadline(); });
    QObject::connect(&pause, &QTimer::timeout, q, [this] { (this->*afterPause)(); });
}

InstanceClient::InstanceClient(const QString &address, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>(this, address))
{
}

InstanceClient::~InstanceClient()
{
    d->closeSocket(true);
}

bool InstanceClient::isAsking() const
{
    return d->stage != Private::Stage::Idle;
}

void InstanceClient::ask(int timeoutMs)
{
    m_command.clear();
    m_fallingBack = m_unknownWord = m_older = false;
    d->begin(timeoutMs, QByteArray(Request));
}

void InstanceClient::ask(int timeoutMs, const Command &command)
{
    m_command = commandRequest(command);
    m_fallingBack = m_unknownWord = m_older = false;
    if (m_command.isEmpty()) {
        d->closeSocket(false);
        return d->finish(Answer::TooLong);
    }
    d->begin(timeoutMs, m_command);
}

void InstanceClient::Private::begin(int timeoutMs, QByteArray bytes)
{
    closeSocket(false);
    pause.stop();
    request = std::move(bytes);
    until = QDeadlineTimer(timeoutMs);
    deadline.start(timeoutMs);
    startAttempt();
}

void InstanceClient::Private::startAttempt()
{
    stage = Stage::Connecting;
    if (!addressFits)
        return finish(Answer::NoAnswer);
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        // This copy's own want (of descriptors, most often), which says nothing of another copy.
        q->m_failure = core::errnoText(errno);
        return finish(Answer::Failed);
    }
    connectNow();
}

void InstanceClient::Private::connectNow()
{
    stage = Stage::Connecting;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0)
        return sendRequest();
    // No socket, or one that nobody listens on any more.
    if (errno == ENOENT || errno == ECONNREFUSED)
        return finish(Answer::Nobody);
    if (errno == EAGAIN || errno == EINTR)
        return rest(FullQueueRetryMs, &Private::connectNow);
    finish(Answer::NoAnswer);
}

void InstanceClient::Private::sendRequest()
{
    stage = Stage::Sending;
    const qsizetype length = request.size();
    while (sent < length) {
        const ssize_t n = ::send(fd, request.constData() + sent, size_t(length - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
        } else if (n < 0 && (errno == EPIPE || errno == ECONNRESET)) {
            // Closed before taking it all: what it said first is still there to read.
            receiveRest();
            return act(true);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return finish(Answer::NoAnswer);
        } else if (n == 0 || errno == EAGAIN) {
            watch(QSocketNotifier::Write, &Private::sendRequest)->setEnabled(true);
            return;
        }
    }
    if (writing)
        writing->setEnabled(false);
    stage = Stage::Receiving;
    watch(QSocketNotifier::Read, &Private::readAnswer)->setEnabled(true);
}

void InstanceClient::Private::readAnswer()
{
    char chunk[MaxLineBytes];
    const ssize_t n = ::recv(fd, chunk, size_t(MaxLineBytes - answer.size()), 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n > 0)
        answer.append(chunk, n);
    // Closed, or failed: what came is all there is.
    act(n <= 0 || answer.size() >= MaxLineBytes);
}

void InstanceClient::Private::receiveRest()
{
    char chunk[MaxLineBytes];
    while (answer.size() < MaxLineBytes) {
        const ssize_t n = ::recv(fd, chunk, size_t(MaxLineBytes - answer.size()), MSG_DONTWAIT);
        if (n <= 0)
            return;
        answer.append(chunk, n);
    }
}

void InstanceClient::Private::act(bool ended)
{
    using Step = InstanceClient::Next::Step;
    const InstanceClient::Next next = q->judge(answer, ended, !q->m_command.isEmpty());
    switch (next.step) {
    case Step::Wait: return;
    case Step::Finish: return finish(next.answer);
    case Step::TurnedAway: return turnedAway();
    case Step::FallBack:
        q->m_fallingBack = true;
        request = QByteArray(Request);
        closeSocket(false);
        return startAttempt();
    case Step::Again:
        q->m_fallingBack = false;
        request = q->m_command;
        closeSocket(false);
        return rest(TurnedAwayRetryMs, &Private::startAttempt);
    }
}

void InstanceClient::Private::turnedAway()
{
    closeSocket(false);
    if (until.hasExpired())
        return finish(Answer::NoAnswer);
    rest(TurnedAwayRetryMs, &Private::startAttempt);
}

void InstanceClient::Private::rest(int ms, Step next)
{
    if (until.hasExpired())
        return finish(Answer::NoAnswer);
    stage = Stage::Resting;
    afterPause = next;
    pause.start(ms);
}

void InstanceClient::Private::onDeadline()
{
    // What arrived just before the deadline still counts.
    if (stage == Stage::Receiving)
        receiveRest();
    // An answer that came counts; anything else would start again past the deadline.
    const InstanceClient::Next next = q->judge(answer, true, !q->m_command.isEmpty());
    if (stage == Stage::Receiving && next.step == InstanceClient::Next::Step::Finish)
        return finish(next.answer);
    if (stage != Stage::Idle)
        finish(Answer::NoAnswer);
}

QSocketNotifier *InstanceClient::Private::watch(QSocketNotifier::Type type, Step step)
{
    QSocketNotifier *&notifier = type == QSocketNotifier::Read ? reading : writing;
    if (!notifier) {
        notifier = new QSocketNotifier(fd, type, q);
        QObject::connect(notifier, &QSocketNotifier::activated, q, [this, step] { (this->*step)(); });
    }
    return notifier;
}

// `now` only where no notifier can be on the stack: one that is delivering its signal goes later.
void InstanceClient::Private::closeSocket(bool now)
{
    for (QSocketNotifier **notifier : {&reading, &writing}) {
        if (!*notifier)
            continue;
        (*notifier)->setEnabled(false);
        if (now)
            delete *notifier;
        else
            (*notifier)->deleteLater();
        *notifier = nullptr;
    }
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    sent = 0;
    answer.clear();
}

void InstanceClient::Private::finish(Answer result)
{
    closeSocket(false);
    deadline.stop();
    pause.stop();
    stage = Stage::Idle;
    qCDebug(logInstance, "asked: %s", nameOf(result));
    emit q->answered(result); // last: the handler may ask again
}

} // namespace desktop
