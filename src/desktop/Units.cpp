#include "desktop/Units.h"

#include <QStringList>

namespace desktop {

QFont designFont(const QString &family, double points, bool bold)
{
    QFont font;
    font.setFamilies({family, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(qMax(1, qRound(points * 20.0 / TwipsPerPixel)));
    font.setBold(bold);
    return font;
}

} // namespace desktop
