#pragma once
// What a later copy and the running one say to each other: one line each way.
#include <QByteArrayView>

namespace desktop::instanceprotocol {

inline constexpr char Request[] = "show\n";
inline constexpr char ShownAnswer[] = "shown\n";
inline constexpr char HiddenAnswer[] = "hidden\n";
// Longest line either side reads; anything longer is dropped.
inline constexpr int MaxLineBytes = 64;

enum class Line { Incomplete, Request, Shown, Hidden, Other };

// What the first line of what came so far says. Incomplete while its end has not come; Other for
// any line that is none of the above, and for one already longer than a line may be.
inline Line firstLine(QByteArrayView received)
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

} // namespace desktop::instanceprotocol
