#include "desktop/Units.h"

#include <QGuiApplication>
#include <QStringList>

namespace desktop {
namespace {

QStringList designFamilies(const QString &family)
{
    return {family, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")};
}

} // namespace

QFont designFont(const QString &family, double points, bool bold)
{
    QFont font;
    font.setFamilies(designFamilies(family));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(qMax(1, qRound(points * 20.0 / TwipsPerPixel)));
    font.setBold(bold);
    // Text drawn as the designs' toolkit drew it, glyph after glyph without kerning: Latin text
    // then needs no shaping, which would copy the typeface's 75 KB positioning table for each
    // weight. Scripts that need shaping are shaped all the same.
    font.setKerning(false);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferDefault | QFont::PreferNoShaping));
    return font;
}

void useDesignTypeface()
{
    QFont font = QGuiApplication::font();
    font.setFamilies(designFamilies(QStringLiteral("MS Sans Serif")));
    font.setStyleHint(QFont::SansSerif);
    QGuiApplication::setFont(font);
}

} // namespace desktop
