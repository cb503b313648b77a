#pragma once
// A later copy's side: asks the copy that listens at an address to bring its bar forward, or to
// carry out a command, and learns what it did. It never waits on its thread: the answer comes
// through the event loop.
#include "core/InstanceProtocol.h"

#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace desktop {

class InstanceClient : public QObject {
    Q_OBJECT
public:
    enum class Answer {
        Nobody,     // nothing listens there (a copy that was killed leaves such a name)
        Shown,      // the other copy brought its bar forward
        Hidden,     // the other copy runs with its bar hidden
        Done,       // the other copy carried out the command
        NoFreeSlot, // the command wanted a new note, and the other copy has no free slot
        TooLong,    // the command's text is longer than a copy takes
        NoAnswer,   // something listens but gave no proper answer in time
        Failed,     // this copy could not ask at all (failure() says why): nothing is known of others
    };

    explicit InstanceClient(const QString &address, QObject *parent = nullptr);
    ~InstanceClient() override;

    // `answered` follows once, within about `timeoutMs`, and before ask() returns when there is
    // nothing to wait for (nobody listens). A copy that turns callers away because it serves as
    // many as it takes is asked again meanwhile. Asking again before the answer starts afresh.
    // The client may be asked again from the `answered` handler, but not destroyed there.
    void ask(int timeoutMs);
    // The same with a command. A copy that does not know it (an older one, which drops it) is
    // asked to bring its bar forward instead: Shown or Hidden, and wasOlder() then says so.
    void ask(int timeoutMs, const core::instanceprotocol::Command &command);
    bool isAsking() const;
    // Why the last ask gave Failed, for the user.
    QString failure() const { return m_failure; }
    // The last command met a copy that does not know it.
    bool wasOlder() const { return m_older; }

signals:
    void answered(desktop::InstanceClient::Answer answer);

private:
    // What to do with what came back so far: wait for more, end with an answer, ask the copy to
    // show its bar instead of the command, or send the command again.
    struct Next {
        enum class Step { Wait, Finish, TurnedAway, FallBack, Again } step = Step::Wait;
        Answer answer = Answer::NoAnswer;
    };
    // `ended`: the other side closed after what came. `command`: a command was sent, not "show".
    Next judge(QByteArrayView received, bool ended, bool command);
    void startAsking(int timeoutMs, QByteArray request);
    static const char *nameOf(Answer answer);

    struct Private;
    std::unique_ptr<Private> d;
    QString m_failure;
    // The command being asked for, and whether "show" stands in for it now because the copy
    // dropped it (or said it does not know its word).
    QByteArray m_command;
    bool m_fallingBack = false;
    bool m_unknownWord = false;
    bool m_older = false;
};

} // namespace desktop
