#pragma once
// Stands in for another running copy of the program: listens on a socket path in a thread of its
// own and answers each request with a fixed reply, or keeps the caller waiting when the reply is
// empty (a copy that hangs).
#include "desktop/SingleInstance.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <sys/un.h>

class QThread;

namespace testsupport {

// Points XDG_RUNTIME_DIR at a fresh private folder for the lifetime of the object, so that the
// single-instance sockets of a test meet nothing else.
class RuntimeDir {
public:
    RuntimeDir();
    ~RuntimeDir();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_had;
    QByteArray m_previous;
};

class OtherCopy {
public:
    OtherCopy(const QString &socketPath, const QByteArray &reply);
    // A copy from before commands: it answers "show\n" and closes on any other first line unanswered.
    struct Older {};
    OtherCopy(const QString &socketPath, Older);
    ~OtherCopy();
    bool isListening() const { return m_listening; }
    int requests() const { return m_requests; }
    // Of those, the ones that were "show\n".
    int showRequests() const { return m_showRequests; }

private:
    // The reply to a request's first line; empty keeps the caller waiting, a null array closes.
    using Replier = std::function<QByteArray(const QByteArray &line)>;
    void serve(const QString &socketPath, Replier replier);
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_listening{false};
    std::atomic<int> m_requests{0};
    std::atomic<int> m_showRequests{0};
};

// Runs the copy's claim, with the command when one is given, in this thread's event loop until it
// is decided.
desktop::SingleInstance::Outcome claimAndWait(desktop::SingleInstance &copy,
                                              int timeoutMs = desktop::SingleInstance::DefaultTimeoutMs,
                                              const std::optional<core::instanceprotocol::Command> &command = std::nullopt);

// The claim of a later copy, made in a thread of its own so that this thread can answer it.
desktop::SingleInstance::Outcome claimElsewhere(const QString &dataDir, int timeoutMs,
                                                std::function<void()> whileWaiting = {});
// The same with a command; `older`, when given, learns whether the copy was found older.
desktop::SingleInstance::Outcome claimElsewhere(const QString &dataDir, int timeoutMs,
                                                const core::instanceprotocol::Command &command, bool *older = nullptr);

// The address of a local socket at `path`, for connecting or binding by hand.
sockaddr_un socketAddress(const QString &path);

} // namespace testsupport
