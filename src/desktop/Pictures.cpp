#include "desktop/Pictures.h"

#include <QHash>

namespace desktop {

QIcon picture(const char *name)
{
    // Never destroyed: static destruction would run after the application is gone.
    static auto *icons = new QHash<QByteArray, QIcon>;
    auto it = icons->find(QByteArray(name));
    if (it == icons->end())
        it = icons->insert(QByteArray(name), QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name))));
    return *it;
}

} // namespace desktop
