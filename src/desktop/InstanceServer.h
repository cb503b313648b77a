#pragma once
// The running copy's side: listens at its address, a place only its user can reach, and answers
// each later copy's request to bring the bar forward, or its command.
#include "core/InstanceProtocol.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace desktop {

class InstanceServer : public QObject {
    Q_OBJECT
public:
    // Run for each request; true when the bar came forward, false when it is hidden and stays so.
    using Handler = std::function<bool()>;
    // Run for each command; what it did.
    using CommandHandler = std::function<core::instanceprotocol::Answer(const core::instanceprotocol::Command &)>;

    // Callers served at once; later ones are closed as soon as they are taken.
    static constexpr int MaxCallers = 4;
    // A caller that has not sent a whole request by then is dropped.
    static constexpr int IdleCallerMs = 250;
    // Bringing the bar forward costs the window manager far more than a request costs to make: the
    // handler runs at most once in this time, whatever arrives. A request in between waits for the
    // next run and is answered with its outcome.
    static constexpr int RaiseIntervalMs = 250;

    explicit InstanceServer(const QString &address, QObject *parent = nullptr);
    // Stops listening and frees the address for the next copy.
    ~InstanceServer() override;

    // Takes the address, replacing whatever is left there: call it only once nobody answers there.
    bool listen();
    // Why the last listen() failed.
    QString errorString() const;
    bool isListening() const;
    QString address() const;

    // From now on requests are answered through `handler`, and commands through `commands` (a
    // copy without one answers that it does not know them), those that came since listen() at once.
    void answerRequests(Handler handler, CommandHandler commands = {});

    // Callers being served now.
    int callers() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace desktop
