#include "ui/Palette.h"

#include <QtGlobal>

#include <algorithm>

namespace ui {

namespace palette {
namespace {
// Given as 0x00BBGGRR, the form the colours were first chosen in.
constexpr quint32 NotePalette[NoteColorCount] = {0x80FFFF, 0x80C0FF, 0x80FF80, 0xC0C0FF,
                                                 0xFFC0C0, 0xFFC0FF, 0xFFFFC0, 0xFFFFFF};
constexpr quint32 ImportancePalette[ImportanceCount] = {0x00FF00, 0x00FFFF, 0x0000FF, 0xFF0000};

QColor fromBgr(quint32 value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
} // namespace

QColor noteColor(int index)
{
    return fromBgr(NotePalette[index]);
}

QColor importanceColor(int index)
{
    return fromBgr(ImportancePalette[index]);
}

namespace {
// x to the power 2.4 for x in (0, 1]: x squared times the fifth root of x squared, the root by
// Newton's steps down from 1. Without libm's pow, whose code and tables the program would page in
// (a quarter of a megabyte of libm, read ahead around them) for this alone.
double pow24(double x)
{
    const double a = x * x;
    double r = 1.0;
    for (int i = 0; i < 100; ++i) {
        const double r4 = r * r * r * r;
        const double next = r - (r4 * r - a) / (5.0 * r4);
        if (!(next < r))
            break; // from above the root each step goes down, until rounding stops it
        r = next;
    }
    return a * r;
}

double luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : pow24((v + 0.055) / 1.055); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor withContrast(const QColor &wanted, const QColor &background, double ratio)
{
    if (contrastRatio(wanted, background) >= ratio)
        return wanted;
    // Towards black on a light background, towards white on a dark one; the value is searched
    // for the step closest to the wanted colour that still reaches the ratio.
    const bool darker = luminance(background) > 0.18;
    const int h = wanted.hsvHue(), s = wanted.hsvSaturation(), a = wanted.alpha();
    int lo = darker ? 0 : wanted.value(), hi = darker ? wanted.value() : 255;
    while (lo < hi) {
        const int mid = darker ? (lo + hi + 1) / 2 : (lo + hi) / 2;
        const bool enough = contrastRatio(QColor::fromHsv(h, s, mid, a), background) >= ratio;
        if (darker && enough)
            lo = mid;
        else if (darker)
            hi = mid - 1;
        else if (enough)
            hi = mid;
        else
            lo = mid + 1;
    }
    return QColor::fromHsv(h, s, lo, a);
}
} // namespace palette

} // namespace ui
