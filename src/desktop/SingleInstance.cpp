#include "desktop/SingleInstance.h"
#include "core/Logging.h"
#include "desktop/InstanceAddress.h"
#include "desktop/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace desktop {

namespace {
// Between looks at a lock that another copy holds.
constexpr int LockRetryMs = 20;

SingleInstance::Outcome outcomeOf(InstanceClient::Answer answer)
{
    switch (answer) {
    case InstanceClient::Answer::Shown: return SingleInstance::Outcome::Shown;
    case InstanceClient::Answer::Hidden: return SingleInstance::Outcome::Hidden;
    case InstanceClient::Answer::Done: return SingleInstance::Outcome::Done;
    case InstanceClient::Answer::NoFreeSlot: return SingleInstance::Outcome::NoFreeSlot;
    case InstanceClient::Answer::TooLong: return SingleInstance::Outcome::TooLong;
    default: return SingleInstance::Outcome::NoAnswer;
    }
}

// Only a copy's lock file belongs under the lock's name, in a folder that is this user's alone.
// Anything else there would keep QLockFile from ever taking the lock, or hold it waiting on a pipe.
void clearLockName(const QString &path)
{
    const QFileInfo there(path);
    if (there.isFile() && !there.isSymLink())
        return;
    if (there.isDir() && !there.isSymLink())
        QDir().rmdir(path);
    else if (there.exists() || there.isSymLink())
        QFile::remove(path);
}

const char *nameOf(SingleInstance::Outcome outcome)
{
    switch (outcome) {
    case SingleInstance::Outcome::First: return "this is the first copy";
    case SingleInstance::Outcome::Shown: return "the other copy showed its bar";
    case SingleInstance::Outcome::Hidden: return "the other copy's bar is hidden";
    case SingleInstance::Outcome::Done: return "the other copy carried out the command";
    case SingleInstance::Outcome::NoFreeSlot: return "the other copy has no free slot";
    case SingleInstance::Outcome::TooLong: return "the command is too long";
    case SingleInstance::Outcome::NoAnswer: return "the other copy does not answer";
    case SingleInstance::Outcome::NoLock: return "the data folder cannot be locked";
    case SingleInstance::Outcome::Failed: return "this copy cannot ask";
    }
    return "?";
}
} // namespace

SingleInstance::SingleInstance(const QString &dataDirectory, QObject *parent, core::FolderLock::Through through)
    : QObject(parent), m_serverPath(instanceAddress(dataDirectory)), m_folder(dataDirectory, through),
      m_client(m_serverPath, this)
{
    m_lockCheck.setInterval(LockCheckMs);
    connect(&m_lockCheck, &QTimer::timeout, this, [this] {
        switch (m_folder.check()) {
        case core::FolderLock::Check::Held: return;
        case core::FolderLock::Check::Retaken:
            qCWarning(core::logLock, "the lock file %s was removed or replaced; it is locked again", qPrintable(m_folder.path()));
            return emit lockRetaken();
        case core::FolderLock::Check::Lost:
            m_lockCheck.stop();
            qCWarning(core::logLock, "the data folder's lock is lost: %s", qPrintable(m_folder.reason()));
            return emit lockLost(m_folder.reason());
        }
    });
    if (!m_serverPath.isEmpty())
        m_lockPath = m_serverPath + QStringLiteral(".lock");
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] { (this->*m_afterRetry)(); });
    connect(&m_client, &InstanceClient::answered, this, &SingleInstance::onAnswered);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::answerRequests(InstanceServer::Handler handler, InstanceServer::CommandHandler commands)
{
    if (m_server)
        m_server->answerRequests(std::move(handler), std::move(commands));
}

bool SingleInstance::holdFolder()
{
    if (m_stage == Stage::Idle)
        m_folder.tryLock();
    return m_folder.isLocked();
}

void SingleInstance::claim(int timeoutMs)
{
    if (m_stage != Stage::Idle)
        return;
    m_timeoutMs = timeoutMs;
    m_lockDeadline = QDeadlineTimer(timeoutMs);
    tryFolder();
}

void SingleInstance::claim(int timeoutMs, const core::instanceprotocol::Command &command)
{
    if (m_stage != Stage::Idle)
        return;
    m_command = command;
    claim(timeoutMs);
}

void SingleInstance::ask()
{
    if (m_command)
        m_client.ask(m_timeoutMs, *m_command);
    else
        m_client.ask(m_timeoutMs);
}

// The data folder's lock decides; the address only reaches the copy that holds it.
void SingleInstance::tryFolder()
{
    const core::FolderLock::State folder = m_folder.tryLock();
    if (folder == core::FolderLock::State::Held) {
        m_stage = Stage::FolderHeld;
        if (!m_serverPath.isEmpty())
            return ask();
        qCWarning(logInstance, "another copy uses this data folder but cannot be reached");
        return decide(Outcome::NoAnswer);
    }
    // Without the lock nothing keeps a second copy off the same notes.
    if (folder == core::FolderLock::State::Unavailable) {
        qCWarning(core::logLock, "cannot lock the data folder: %s", qPrintable(m_folder.reason()));
        return decide(Outcome::NoLock);
    }
    if (m_serverPath.isEmpty()) {
        qCWarning(logInstance, "no private folder for the single-instance socket; "
                               "a later copy cannot bring this one's bar forward");
        return decide(Outcome::First);
    }
    askBeforeDeciding();
}

void SingleInstance::askBeforeDeciding()
{
    m_stage = Stage::BeforeDeciding;
    ask();
}

void SingleInstance::onAnswered(Answer answer)
{
    if (answer == Answer::Failed) {
        qCWarning(logInstance, "cannot ask for another copy: %s", qPrintable(m_client.failure()));
        m_deciding.reset();
        m_folder.unlock();
        return decide(Outcome::Failed);
    }
    if (answer != Answer::Nobody) {
        m_deciding.reset();
        m_folder.unlock();
        return decide(outcomeOf(answer));
    }
    switch (m_stage) {
    case Stage::FolderHeld:
        // The holder may not listen yet: it took the lock a moment ago.
        if (!m_lockDeadline.hasExpired())
            return retry(&SingleInstance::tryFolder);
        qCWarning(logInstance, "another copy uses this data folder but cannot be reached");
        return decide(Outcome::NoAnswer);
    case Stage::BeforeDeciding: {
        // Whoever holds this lock is deciding whether it is the first copy; a holder that was
        // killed leaves a lock that QLockFile takes over. Age alone never makes it stale.
        clearLockName(m_lockPath);
        auto lock = std::make_unique<QLockFile>(m_lockPath);
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0) && lock->error() == QLockFile::LockFailedError) {
            if (!m_lockDeadline.hasExpired())
                return retry(&SingleInstance::askBeforeDeciding);
            m_folder.unlock();
            return decide(Outcome::NoAnswer);
        }
        // The holder before us may have started listening meanwhile.
        m_deciding = std::move(lock);
        m_stage = Stage::Deciding;
        return ask();
    }
    case Stage::Deciding:
        m_server = std::make_unique<InstanceServer>(m_serverPath, this);
        if (!m_server->listen())
            m_listenProblem = m_server->errorString();
        m_deciding.reset();
        return decide(Outcome::First);
    case Stage::Idle:
    case Stage::Decided:
        break;
    }
}

void SingleInstance::retry(void (SingleInstance::*step)())
{
    m_afterRetry = step;
    m_retry.start(LockRetryMs);
}

void SingleInstance::decide(Outcome outcome)
{
    m_stage = Stage::Decided;
    if (outcome == Outcome::First && m_folder.isLocked() && m_folder.through() == core::FolderLock::Through::File)
        m_lockCheck.start();
    qCDebug(logInstance, "decided: %s", nameOf(outcome));
    emit decided(outcome); // last: the handler may do anything but destroy this object
}

} // namespace desktop
