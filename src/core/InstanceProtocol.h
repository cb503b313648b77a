#pragma once
// What a later copy and the running one say to each other. The oldest request is one line,
// "show\n", answered by "shown\n" or "hidden\n". A command is a header line, "command N\n", and N
// bytes of UTF-8 after it: the command's word, a newline, and its text. A copy that predates
// commands drops that header as a line it does not know; a later copy then asks it to show its
// bar instead.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace core::instanceprotocol {

inline constexpr char Request[] = "show\n";
inline constexpr char ShownAnswer[] = "shown\n";
inline constexpr char HiddenAnswer[] = "hidden\n";
// Sent after the answer to "show\n" by a copy that takes commands: an older client reads only the
// first line, and a later one learns that this copy was only busy when it dropped a command.
inline constexpr char TakesCommandsLine[] = "commands\n";
// Longest line either side reads; anything longer is dropped.
inline constexpr int MaxLineBytes = 64;
// Longest body of a command: far above what any system passes in one argument (Linux takes
// 128 KiB, Windows 32,767 characters for the whole command line), and still little to hold.
inline constexpr qsizetype MaxCommandBytes = 1024 * 1024;

enum class Line { Incomplete, Request, Shown, Hidden, Other };

// What the first line of what came so far says. Incomplete while its end has not come; Other for
// any line that is none of the above, and for one already longer than a line may be.
Line firstLine(QByteArrayView received);

struct Command {
    QString word;
    QString text;
    bool operator==(const Command &other) const { return word == other.word && text == other.text; }
};

// The bytes a later copy sends for `command`; empty when its body would be longer than
// MaxCommandBytes.
QByteArray commandRequest(const Command &command);

// A request as the running copy reads it, from what came so far.
struct Incoming {
    enum class State {
        Incomplete, // more is to come: at most `wanted` bytes more belong to it
        Show,       // the oldest request
        Command,    // `command` holds it
        TooLong,    // a command whose body is longer than MaxCommandBytes; answered, never read
        Bad,        // nothing this copy knows: dropped unanswered, as ever
    };
    State state = State::Incomplete;
    qsizetype wanted = 0;
    Command command;
};
Incoming readRequest(QByteArrayView received);

// The running copy's answers to a command.
enum class Answer {
    Shown,      // the bar came forward
    Hidden,     // the bar is hidden and stays so
    Done,       // the command was carried out
    NoFreeSlot, // a new note was asked for, and every slot holds one
    TooLong,    // the command's body was longer than this copy reads
    Unknown,    // a word this copy does not know (a later version's command)
};
QByteArray answerLine(Answer answer);

// What a later copy makes of what came back so far. Incomplete until a whole line, or the end of
// a first line that can only be an answer to "show\n" followed by what may come after it.
struct Reply {
    enum class State { Incomplete, Answered, Other };
    State state = State::Incomplete;
    Answer answer = Answer::Unknown;
    // After "shown\n" or "hidden\n": whether the copy said that it takes commands.
    bool takesCommands = false;
};
// `ended`: the copy closed the connection after what came.
Reply readReply(QByteArrayView received, bool ended);

} // namespace core::instanceprotocol
