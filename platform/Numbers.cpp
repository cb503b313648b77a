#include "platform/Numbers.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {
template <typename Ch>
double parseLeading(const Ch *p, qsizetype n)
{
    qsizetype i = 0;
    while (i < n && (p[i] == ' ' || p[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < n && (p[i] == '+' || p[i] == '-')) {
        negative = p[i] == '-';
        ++i;
    }
    double value = 0;
    bool any = false;
    while (i < n && p[i] >= '0' && p[i] <= '9') {
        value = value * 10 + (p[i] - '0');
        any = true;
        ++i;
    }
    if (i < n && p[i] == '.') {
        ++i;
        double scale = 0.1;
        while (i < n && p[i] >= '0' && p[i] <= '9') {
            value += (p[i] - '0') * scale;
            scale /= 10;
            any = true;
            ++i;
        }
    }
    if (!any || !std::isfinite(value))
        return any ? (negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max()) : 0.0;
    return negative ? -value : value;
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
    return std::nearbyint(value); // default rounding mode is to nearest, ties to even
}

bool toInt16(double value, qint16 *out)
{
    const double r = roundHalfEven(value);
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
    QByteArray text = QByteArray::number(value, 'g', 7);
    if (text.contains('e'))
        text = QByteArray::number(value, 'f', 7);
    return text;
}

} // namespace platform
