/*
 * Makes sure one copy of the program runs per user and data folder, using a local socket and a
 * lock file named after both. claim() asks a running copy to show itself and, if nobody answers
 * the socket, takes the lock, asks again and starts listening. The first copy must then call
 * answerRequests(), which serves callers already waiting as well as later ones. Each exchange is
 * one request line and one answer line, after which the connection closes.
 */
#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {
const QByteArray Request = "show\n";
const QByteArray ShownAnswer = "shown\n";
const QByteArray HiddenAnswer = "hidden\n";
// A caller that connects and says nothing is dropped after this long.
constexpr int IdleConnectionMs = 5000;

// Accepts only a real folder owned by this user with no rights for group or others: mode 0700
// passes, 0755 doesn't. lstat doesn't follow links, so a symbolic link to a folder is refused.
bool isPrivateDirectory(const QString &dir)
{
    struct stat st = {};
    return !dir.isEmpty() && ::lstat(QFile::encodeName(dir).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// Leaves room for the longest name placed in the directory.
bool fitsSocketPath(const QString &dir)
{
    // The name adds 47 bytes. Where sun_path holds 108, the folder may take up to 60, as the
    // strict comparison keeps one byte for the terminating null.
    const QString longest =
        dir + QStringLiteral("/memovane-") + QString(32, QLatin1Char('0')) + QStringLiteral(".lock");
    return QFile::encodeName(longest).size() < qsizetype(sizeof(sockaddr_un::sun_path));
}
} // namespace

SingleInstance::SingleInstance(const QString &dataDirectory, QObject *parent) : QObject(parent)
{
    const QString dir = userDirectory();
    // Both paths stay empty, which claim() takes as a sign that no other copy can be looked for.
    if (dir.isEmpty())
        return;
    const QString key = keyFor(dataDirectory);
    m_serverPath = dir + QLatin1Char('/') + key;
    m_lockPath = m_serverPath + QStringLiteral(".lock");
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close(); // removes the socket file
}

QString SingleInstance::keyFor(const QString &dataDirectory)
{
    const QFileInfo info(dataDirectory);
    // Resolves links and relative parts, so different spellings of one folder give the same key.
    // It is empty for a folder that doesn't exist, hence the fallback.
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
    // The temporary folder is shared between users, so the user id keeps their names apart.
    const QString own = QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/memovane-") + QString::number(::geteuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700); // may exist already: checked below
    if (isPrivateDirectory(own) && fitsSocketPath(own))
        return own;
    return QString();
}

// Waits up to timeoutMs for the connection and then up to timeoutMs again for the answer. Only
// Nobody allows the caller to go on and become the first copy; a copy that accepts but stays
// silent gives NoAnswer.
SingleInstance::Asked SingleInstance::askRunningCopy(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverPath);
    if (!socket.waitForConnected(timeoutMs)) {
        // No socket, or one that nobody listens on any more (its copy was killed).
        const QLocalSocket::LocalSocketError error = socket.error();
        if (error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError)
            return Asked::Nobody;
        return Asked::NoAnswer;
    }
    socket.write(Request);
    QDeadlineTimer deadline(timeoutMs);
    QByteArray answer;
    for (;;) {
        // The answer may arrive in pieces, so they are gathered until a line end, never beyond
        // MaxRequestBytes.
        answer += socket.read(MaxRequestBytes - answer.size());
        const qsizetype end = answer.indexOf('\n');
        if (end >= 0) {
            answer.truncate(end + 1);
            break;
        }
        if (answer.size() >= MaxRequestBytes || deadline.hasExpired() ||
            socket.state() != QLocalSocket::ConnectedState)
            return Asked::NoAnswer;
        // The request has to leave before an answer can come, so unsent bytes are waited for
        // first.
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(int(deadline.remainingTime()));
        else
            socket.waitForReadyRead(int(deadline.remainingTime()));
    }
    if (answer == ShownAnswer)
        return Asked::Shown;
    if (answer == HiddenAnswer)
        return Asked::Hidden;
    return Asked::NoAnswer;
}

SingleInstance::Outcome SingleInstance::claim(int timeoutMs)
{
    if (m_serverPath.isEmpty()) {
        // Starting without the check is preferred to not starting at all.
        std::fprintf(stderr, "memovane: no private folder for the single-instance socket; "
                             "another copy cannot be found\n");
        return Outcome::First;
    }
    auto outcome = [](Asked asked) {
        switch (asked) {
        case Asked::Shown: return Outcome::Shown;
        case Asked::Hidden: return Outcome::Hidden;
        default: return Outcome::NoAnswer;
        }
    };

    QDeadlineTimer lockDeadline(timeoutMs);
    for (;;) {
        Asked asked = askRunningCopy(timeoutMs);
        if (asked != Asked::Nobody)
            return outcome(asked);

        // Whoever holds the lock is deciding whether it is the first copy; a holder that was
        // killed leaves a lock that QLockFile takes over. Age alone never makes it stale.
        QLockFile lock(m_lockPath);
        lock.setStaleLockTime(0);
        // Only a lock held by another process leads to a retry. If the lock file can't be created
        // for some other reason, the start goes on without it.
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

        // Only a file nobody listens on can be left here; listen() would replace it anyway, but
        // removing it first keeps a failed listen from leaving it behind.
        QLocalServer::removeServer(m_serverPath);
        if (!m_server) {
            m_server = new QLocalServer(this);
            m_server->setSocketOptions(QLocalServer::UserAccessOption);
        }
        // The lock is still held here and is released on return, so the next holder's second
        // question finds this socket. If listening fails this copy still counts as the first, and
        // isListening() tells the difference.
        if (!m_server->listen(m_serverPath))
            std::fprintf(stderr, "memovane: cannot listen on %s: %s\n", qPrintable(m_serverPath),
                         qPrintable(m_server->errorString()));
        return Outcome::First;
    }
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::answerRequests(Handler handler)
{
    m_handler = std::move(handler);
    if (!m_server)
        return;
    // Calling this again replaces the handler without connecting the signal twice.
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::takeConnections,
            Qt::UniqueConnection);
    // Callers may have connected between claim() and now, before the signal had a receiver.
    takeConnections();
}

void SingleInstance::takeConnections()
{
    while (m_server->hasPendingConnections())
        serve(m_server->nextPendingConnection());
}

// Owns the socket from here on: it is deleted on disconnection or when dropped.
void SingleInstance::serve(QLocalSocket *socket)
{
    auto drop = [socket] {
        socket->abort();
        socket->deleteLater();
    };
    // The socket is the timer's context, so nothing fires once it has been deleted.
    QTimer::singleShot(IdleConnectionMs, socket, drop);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);

    auto readRequest = [this, socket, drop] {
        // Data that arrives after a drop or after the answer is ignored, so the handler runs once
        // per connection.
        if (socket->state() != QLocalSocket::ConnectedState)
            return;
        if (!socket->canReadLine()) {
            // A partial line is left in the buffer until more arrives, unless it has already
            // reached the size limit.
            if (socket->bytesAvailable() >= MaxRequestBytes)
                drop();
            return;
        }
        if (socket->readLine(MaxRequestBytes) != Request) {
            drop();
            return;
        }
        const bool shown = m_handler && m_handler();
        socket->write(shown ? ShownAnswer : HiddenAnswer);
        socket->disconnectFromServer(); // after the answer has gone out
    };
    connect(socket, &QLocalSocket::readyRead, this, readRequest);
    // Bytes that came in before the connect above wouldn't raise readyRead again.
    if (socket->bytesAvailable() > 0)
        readRequest();
}

} // namespace platform
