#include "desktop/InstanceClient.h"

namespace desktop {

using namespace core::instanceprotocol;

InstanceClient::Next InstanceClient::judge(QByteArrayView received, bool ended, bool command)
{
    using Step = Next::Step;
    if (received.isEmpty() && ended) {
        // A copy that predates commands closes on one unanswered; so does any copy busy with as
        // many callers as it takes, which the "show" that stands in for it then tells apart.
        if (command && !m_fallingBack)
            return {Step::FallBack};
        return {Step::TurnedAway};
    }
    const Reply reply = readReply(received, ended || received.size() >= MaxLineBytes);
    if (reply.state == Reply::State::Incomplete)
        return {Step::Wait};
    if (reply.state == Reply::State::Other)
        return {Step::Finish, Answer::NoAnswer};
    if (m_fallingBack) {
        if (reply.answer != core::instanceprotocol::Answer::Shown && reply.answer != core::instanceprotocol::Answer::Hidden)
            return {Step::Finish, Answer::NoAnswer};
        // It takes commands after all and only dropped the one before for want of room.
        if (reply.takesCommands && !m_unknownWord)
            return {Step::Again};
        m_older = true;
        return {Step::Finish, reply.answer == core::instanceprotocol::Answer::Shown ? Answer::Shown : Answer::Hidden};
    }
    switch (reply.answer) {
    case core::instanceprotocol::Answer::Shown: return {Step::Finish, Answer::Shown};
    case core::instanceprotocol::Answer::Hidden: return {Step::Finish, Answer::Hidden};
    case core::instanceprotocol::Answer::Done:
        return {Step::Finish, command ? Answer::Done : Answer::NoAnswer};
    case core::instanceprotocol::Answer::NoFreeSlot:
        return {Step::Finish, command ? Answer::NoFreeSlot : Answer::NoAnswer};
    case core::instanceprotocol::Answer::TooLong:
        return {Step::Finish, command ? Answer::TooLong : Answer::NoAnswer};
    case core::instanceprotocol::Answer::Unknown:
        if (!command)
            return {Step::Finish, Answer::NoAnswer};
        m_unknownWord = true;
        return {Step::FallBack};
    }
    return {Step::Finish, Answer::NoAnswer};
}

const char *InstanceClient::nameOf(Answer answer)
{
    switch (answer) {
    case Answer::Nobody: return "nobody listens";
    case Answer::Shown: return "bar shown";
    case Answer::Hidden: return "bar hidden";
    case Answer::Done: return "done";
    case Answer::NoFreeSlot: return "no free slot";
    case Answer::TooLong: return "too long";
    case Answer::NoAnswer: return "no answer";
    case Answer::Failed: return "could not ask";
    }
    return "?";
}

} // namespace desktop
