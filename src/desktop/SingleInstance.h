#pragma once
// One running copy per data directory. The first copy holds a lock on a file inside the data
// directory, which every path spelling, mount and environment meets; it also listens on a local
// socket that only its user can reach, through which a later copy asks it to bring its bar
// forward and learns whether the bar could be shown.
#include <QObject>
#include <QString>
#include <functional>

class QDeadlineTimer;
class QSocketNotifier;

namespace desktop {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        First,    // no other copy runs: this one now answers later copies
        Shown,    // the other copy brought its bar forward
        Hidden,   // the other copy runs with its bar hidden
        NoAnswer, // another copy holds the data directory but could not be reached, or did not answer
    };

    // Run by the first copy for each request; true when its bar came forward, false when the bar
    // is hidden and stays so.
    using Handler = std::function<bool()>;

    static constexpr int DefaultTimeoutMs = 2000;
    // Longest request line the first copy reads; anything longer is dropped.
    static constexpr int MaxRequestBytes = 64;
    // Callers served at once; later ones are closed as soon as they are taken.
    static constexpr int MaxCallers = 4;
    // A caller that has not sent a whole request by then is dropped.
    static constexpr int IdleCallerMs = 250;
    // Inside the data directory; hidden, and never named like a data file.
    static constexpr const char *FolderLockName = ".memovane.lock";

    explicit SingleInstance(const QString &dataDirectory, QObject *parent = nullptr);
    ~SingleInstance() override;

    // "memovane-" and 32 hex digits of a SHA-256 of the canonical data directory and the user id,
    // so that no path can shape the socket's name.
    static QString keyFor(const QString &dataDirectory);
    // A directory that belongs to this user alone (mode 0700): $XDG_RUNTIME_DIR when it is such a
    // directory, otherwise memovane-<uid> in the temporary folder. Empty when neither is safe.
    static QString userDirectory();

    QString serverPath() const { return m_serverPath; }
    QString lockPath() const { return m_lockPath; }
    QString folderLockPath() const { return m_folderLockPath; }
    // Callers being served now.
    int callers() const { return m_callers; }

    // Asks a running copy to show its bar; when none answers, takes the name for this copy. Blocks
    // for at most about twice `timeoutMs` (waiting for the lock, then for the answer).
    Outcome claim(int timeoutMs = DefaultTimeoutMs);

    // From now on requests of later copies are answered through `handler`, those that arrived
    // since `claim` at once.
    void answerRequests(Handler handler);

    bool isListening() const;

private:
    enum class Asked { Nobody, Shown, Hidden, NoAnswer, Busy };
    Asked askRunningCopy(int timeoutMs);
    Asked askOnce(const QDeadlineTimer &deadline);
    bool listen();
    void takeConnections();
    void serve(int fd);
    enum class FolderLock { Taken, Held, Unavailable };
    FolderLock lockFolder();
    void releaseFolder();
    bool acceptAndCloseOne();

    QString m_serverPath;
    QString m_lockPath;
    QString m_folderLockPath;
    int m_folderFd = -1;
    int m_spareFd = -1;
    int m_callers = 0;
    int m_listenFd = -1;
    QSocketNotifier *m_notifier = nullptr;
    Handler m_handler;
};

} // namespace desktop
