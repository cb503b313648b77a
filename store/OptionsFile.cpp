/*
 * Stores the bar's position as two number lines, left then top. A caller has two absences to
 * handle: readOptions returns nullopt when the file is missing or unreadable, while a short file
 * yields a position whose later fields were not assigned.
 */
#include "store/OptionsFile.h"

#include "platform/AppServices.h"
#include "platform/Numbers.h"

namespace store {

QString optionsFilePath()
{
    return platform::dataFilePath(QStringLiteral("Memovane Options.txt"));
}

BarPosition parseOptions(const QByteArray &bytes)
{
    BarPosition position;
    qsizetype pos = 0;
    for (std::optional<double> *field : {&position.left, &position.top}) {
        // Leaves the field untouched rather than storing 0, which would pass for a real
        // coordinate.
        if (pos >= bytes.size())
            break;
        const qsizetype cr = bytes.indexOf('\r', pos);
        const qsizetype end = cr < 0 ? bytes.size() : cr;
        *field = platform::leadingNumber(QByteArrayView(bytes).sliced(pos, end - pos));
        // A lone CR also ends a line; the LF is skipped only when present.
        pos = end + 1;
        if (cr >= 0 && pos < bytes.size() && bytes.at(pos) == '\n')
            ++pos;
    }
    return position;
}

QByteArray formatOptions(double left, double top)
{
    return platform::realNumber(left) + "\r\n" + platform::realNumber(top) + "\r\n";
}

std::optional<BarPosition> readOptions()
{
    QByteArray bytes;
    if (!platform::fileExists(optionsFilePath()) || !platform::readWholeFile(optionsFilePath(), &bytes))
        return std::nullopt;
    return parseOptions(bytes);
}

platform::FileResult writeOptions(double left, double top)
{
    return platform::replaceFile(optionsFilePath(), formatOptions(left, top));
}

} // namespace store
