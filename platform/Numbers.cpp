/*
 * Converts between text and numbers without ever failing on odd input: text that starts with no
 * number reads as zero and huge values are capped. Rounding to whole numbers goes through
 * roundHalfEven, which both 16-bit conversions share.
 */
#include "platform/Numbers.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {
// Copies the leading sign, digits and point into a buffer and converts that, ignoring what
// follows: " -12.5abc" gives -12.5 and "1e5" gives 1, as exponents aren't read. A sign or point
// without a digit gives 0.
template <typename Ch>
double parseLeading(const Ch *p, qsizetype n)
{
    qsizetype i = 0;
    while (i < n && (p[i] == ' ' || p[i] == '\t'))
        ++i;
    QByteArray number;
    if (i < n && (p[i] == '+' || p[i] == '-'))
        number.append(char(p[i++]));
    bool any = false;
    while (i < n && p[i] >= '0' && p[i] <= '9') {
        number.append(char(p[i++]));
        any = true;
    }
    if (i < n && p[i] == '.') {
        number.append(char(p[i++]));
        while (i < n && p[i] >= '0' && p[i] <= '9') {
            number.append(char(p[i++]));
            any = true;
        }
    }
    if (!any)
        return 0.0;
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (ok)
        return value;
    // Too many digits for a double: far beyond any field, so the largest value of its sign.
    return number.startsWith('-') ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
}
} // namespace

double leadingNumber(QByteArrayView line)
{
    return parseLeading(line.data(), line.size());
}

double leadingNumber(QStringView line)
{
    return parseLeading(reinterpret_cast<const char16_t *>(line.utf16()), line.size());
}

double roundHalfEven(double value)
{
    // So 2.5 becomes 2 and 3.5 becomes 4.
    return std::nearbyint(value); // default rounding mode is to nearest, ties to even
}

bool toInt16(double value, qint16 *out)
{
    const double r = roundHalfEven(value);
    // Written as a negated range test so that NaN is refused too; *out is left alone on failure.
    if (!(r >= -32768.0 && r <= 32767.0))
        return false;
    *out = static_cast<qint16>(r);
    return true;
}

qint16 clampToInt16(double value)
{
    const double r = roundHalfEven(value);
    if (r <= -32768.0)
        return -32768;
    if (r >= 32767.0)
        return 32767;
    return static_cast<qint16>(r);
}

QByteArray wholeNumber(qint64 value)
{
    return QByteArray::number(value);
}

QByteArray realNumber(double value)
{
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QByteArray::number(static_cast<qint64>(value));
    // Seven significant digits; small values that come out with an exponent are redone in plain
    // notation, so 0.00001234 becomes 0.0000123.
    QByteArray text = QByteArray::number(value, 'g', 7);
    if (text.contains('e'))
        text = QByteArray::number(value, 'f', 7);
    return text;
}

} // namespace platform
