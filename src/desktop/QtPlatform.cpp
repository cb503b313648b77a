#include "desktop/QtPlatform.h"

namespace desktop {

QString chooseQtPlatform(const QProcessEnvironment &env)
{
    if (!env.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        return {};
    const QString session = env.value(QStringLiteral("XDG_SESSION_TYPE"));
    const bool wayland = !env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
                         session.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
    // Without XWayland the xcb platform could not start at all; Qt's own choice still runs.
    if (!wayland || env.value(QStringLiteral("DISPLAY")).isEmpty())
        return {};
    return QStringLiteral("xcb");
}

void selectQtPlatform()
{
    const QString platform = chooseQtPlatform(QProcessEnvironment::systemEnvironment());
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform.toLatin1());
}

} // namespace desktop
