#pragma once
// One running copy per data folder. The first copy holds the folder's lock, which every path
// spelling, mount and environment meets, and listens at an address only its user can reach; a later
// copy asks it there to bring its bar forward and learns whether the bar could be shown.
#include "core/files/FolderLock.h"
#include "desktop/InstanceClient.h"
#include "desktop/InstanceServer.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

class QLockFile;

namespace desktop {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        First,    // no other copy runs: this one now answers later copies
        Shown,    // the other copy brought its bar forward
        Hidden,   // the other copy runs with its bar hidden
        Done,       // the other copy carried out the command
        NoFreeSlot, // the command wanted a new note, and the other copy has no free slot
        TooLong,    // the command's text is longer than a copy takes
        NoAnswer, // another copy holds the data folder but could not be reached, or did not answer
        NoLock,   // the data folder cannot be locked (folderLock().reason() says why): no copy may work on it
        Failed,   // this copy cannot even ask whether another runs (failure() says why)
    };
    // Held through a lock file, the lock is checked this often to be on the file under its name.
    static constexpr int LockCheckMs = 3000;

    static constexpr int DefaultTimeoutMs = 2000;

    explicit SingleInstance(const QString &dataDirectory, QObject *parent = nullptr,
                            core::FolderLock::Through through = core::FolderLock::Through::Folder);
    ~SingleInstance() override;

    // Takes the data folder's lock now if no other copy holds it, deciding nothing yet: from then
    // on this copy may read the folder's files. claim() goes on from there. Never waits.
    bool holdFolder();
    bool holdsFolder() const { return m_folder.isLocked(); }

    // Asks a running copy to show its bar; when none answers, takes the folder and the address for
    // this copy. `decided` follows once, within about twice `timeoutMs` (waiting for the lock, then
    // for the answer), and before claim() returns when there is nothing to wait for, as when no
    // other copy runs. The thread is never blocked meanwhile. Once only.
    void claim(int timeoutMs = DefaultTimeoutMs);
    // The same, asking a running copy to carry out `command` rather than to show its bar. A copy
    // that does not know it is asked to show its bar instead, and olderCopy() then says so.
    void claim(int timeoutMs, const core::instanceprotocol::Command &command);
    bool olderCopy() const { return m_client.wasOlder(); }

    // From now on requests of later copies are answered through `handler`, those that arrived
    // since the claim at once.
    void answerRequests(InstanceServer::Handler handler, InstanceServer::CommandHandler commands = {});

    bool isListening() const;
    // Why this first copy could not listen for later ones; empty when it listens.
    QString listenProblem() const { return m_listenProblem; }
    QString serverPath() const { return m_serverPath; }
    // Held only while deciding whether to listen, so that two copies cannot both take the address.
    QString lockPath() const { return m_lockPath; }
    const core::FolderLock &folderLock() const { return m_folder; }
    // Why the claim gave Failed, for the user.
    QString failure() const { return m_client.failure(); }
    // Null until this copy listens.
    const InstanceServer *server() const { return m_server.get(); }

signals:
    void decided(desktop::SingleInstance::Outcome outcome);
    // The lock file was removed or replaced while this copy held it: the lock is on the file there
    // now (retaken), or another copy took that one first (lost, with the reason).
    void lockRetaken();
    void lockLost(const QString &reason);

private:
    using Answer = InstanceClient::Answer;
    enum class Stage { Idle, FolderHeld, BeforeDeciding, Deciding, Decided };

    void tryFolder();
    void askBeforeDeciding();
    void onAnswered(Answer answer);
    void ask();
    void retry(void (SingleInstance::*step)());
    void decide(Outcome outcome);

    QString m_serverPath;
    QString m_listenProblem;
    QString m_lockPath;
    core::FolderLock m_folder;
    InstanceClient m_client;
    std::unique_ptr<InstanceServer> m_server;
    std::unique_ptr<QLockFile> m_deciding;
    Stage m_stage = Stage::Idle;
    int m_timeoutMs = DefaultTimeoutMs;
    std::optional<core::instanceprotocol::Command> m_command;
    QDeadlineTimer m_lockDeadline;
    QTimer m_retry;
    QTimer m_lockCheck;
    void (SingleInstance::*m_afterRetry)() = nullptr;
};

} // namespace desktop
