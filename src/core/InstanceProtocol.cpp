#include "core/InstanceProtocol.h"

namespace core::instanceprotocol {

namespace {
constexpr QByteArrayView CommandHeader("command ");

// The body's length in a header line without its newline; -1 when it is no header.
qint64 headerLength(QByteArrayView line)
{
    if (!line.startsWith(CommandHeader))
        return -1;
    const QByteArrayView digits = line.sliced(CommandHeader.size());
    // Ten digits hold any length a header can ask for and cannot overflow.
    if (digits.isEmpty() || digits.size() > 10 || (digits.size() > 1 && digits.front() == '0'))
        return -1;
    qint64 length = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        length = length * 10 + (c - '0');
    }
    return length;
}

bool isWord(QByteArrayView word)
{
    if (word.isEmpty() || word.size() > 32)
        return false;
    for (const char c : word)
        if (!((c >= 'a' && c <= 'z') || c == '-'))
            return false;
    return true;
}

struct Named {
    Answer answer;
    const char *line;
};
constexpr Named Answers[] = {
    {Answer::Shown, ShownAnswer},  {Answer::Hidden, HiddenAnswer}, {Answer::Done, "done\n"},
    {Answer::NoFreeSlot, "full\n"}, {Answer::TooLong, "too-long\n"}, {Answer::Unknown, "unknown\n"},
};
} // namespace

Line firstLine(QByteArrayView received)
{
    const qsizetype end = received.indexOf('\n');
    if (end < 0)
        return received.size() >= MaxLineBytes ? Line::Other : Line::Incomplete;
    const QByteArrayView line = received.first(end + 1);
    if (line == QByteArrayView(Request))
        return Line::Request;
    if (line == QByteArrayView(ShownAnswer))
        return Line::Shown;
    if (line == QByteArrayView(HiddenAnswer))
        return Line::Hidden;
    return Line::Other;
}

QByteArray commandRequest(const Command &command)
{
    const QByteArray body = command.word.toUtf8() + '\n' + command.text.toUtf8();
    if (body.size() > MaxCommandBytes)
        return {};
    return CommandHeader.toByteArray() + QByteArray::number(body.size()) + '\n' + body;
}

Incoming readRequest(QByteArrayView received)
{
    Incoming in;
    const qsizetype end = received.indexOf('\n');
    if (end < 0) {
        if (received.size() >= MaxLineBytes) {
            in.state = Incoming::State::Bad;
        } else {
            in.wanted = MaxLineBytes - received.size();
        }
        return in;
    }
    if (firstLine(received) == Line::Request) {
        in.state = Incoming::State::Show;
        return in;
    }
    const qint64 length = end < MaxLineBytes ? headerLength(received.first(end)) : -1;
    if (length < 0) {
        in.state = Incoming::State::Bad;
        return in;
    }
    if (length > MaxCommandBytes) {
        in.state = Incoming::State::TooLong;
        return in;
    }
    const QByteArrayView body = received.sliced(end + 1);
    if (body.size() < length) {
        in.wanted = qsizetype(length) - body.size();
        return in;
    }
    const qsizetype wordEnd = body.indexOf('\n');
    if (body.size() > length || wordEnd < 0 || !isWord(body.first(wordEnd))) {
        in.state = Incoming::State::Bad;
        return in;
    }
    in.state = Incoming::State::Command;
    in.command.word = QString::fromLatin1(body.first(wordEnd));
    in.command.text = QString::fromUtf8(body.sliced(wordEnd + 1));
    return in;
}

QByteArray answerLine(Answer answer)
{
    for (const Named &named : Answers)
        if (named.answer == answer)
            return QByteArray(named.line);
    return {};
}

Reply readReply(QByteArrayView received, bool ended)
{
    Reply reply;
    const qsizetype end = received.indexOf('\n');
    if (end < 0) {
        if (ended || received.size() >= MaxLineBytes)
            reply.state = Reply::State::Other;
        return reply;
    }
    const QByteArrayView line = received.first(end + 1);
    for (const Named &named : Answers) {
        if (line != QByteArrayView(named.line))
            continue;
        reply.answer = named.answer;
        if (named.answer == Answer::Shown || named.answer == Answer::Hidden) {
            // A copy that takes commands says so on the next line, in the same write.
            const QByteArrayView rest = received.sliced(end + 1);
            const QByteArrayView takes(TakesCommandsLine);
            if (rest.startsWith(takes))
                reply.takesCommands = true;
            else if (!ended && takes.startsWith(rest))
                return reply;
        }
        reply.state = Reply::State::Answered;
        return reply;
    }
    reply.state = Reply::State::Other;
    return reply;
}

} // namespace core::instanceprotocol
