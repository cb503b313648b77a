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

QIcon windowPicture(const char *name)
{
    static auto *icons = new QHash<QByteArray, QIcon>;
    auto it = icons->find(QByteArray(name));
    if (it == icons->end()) {
        // Drawn pixmaps give the icon its sizes; a scalable icon has none, and X11 windows then
        // send it in four (16 to 128 pixels, 87 KB per window, read and scaled again by the window
        // manager).
        const QIcon scalable = picture(name);
        QIcon icon;
        for (int size : {16, 32})
            icon.addPixmap(scalable.pixmap(QSize(size, size)));
        it = icons->insert(QByteArray(name), icon);
    }
    return *it;
}

} // namespace desktop
