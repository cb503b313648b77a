#include "desktop/QtPlatform.h"

namespace desktop {

QString chooseQtPlatform(const std::function<QString(const char *)> &variable)
{
    if (!variable("QT_QPA_PLATFORM").isEmpty())
        return {};
    const QString session = variable("XDG_SESSION_TYPE");
    const bool wayland = !variable("WAYLAND_DISPLAY").isEmpty() ||
                         session.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
    // Without XWayland the xcb platform could not start at all; Qt's own choice still runs.
    if (!wayland || variable("DISPLAY").isEmpty())
        return {};
    return QStringLiteral("xcb");
}

bool lacksDisplay(const std::function<QString(const char *)> &variable)
{
#ifdef Q_OS_WIN
    // Qt's own platform there draws through the system, whatever the environment holds.
    Q_UNUSED(variable);
    return false;
#endif
    if (!variable("DISPLAY").isEmpty() || !variable("WAYLAND_DISPLAY").isEmpty())
        return false;
    // "xcb" or "wayland", with or without options after a colon; offscreen and the like need none.
    const QString platform = variable("QT_QPA_PLATFORM").section(QLatin1Char(':'), 0, 0);
    return platform.isEmpty() || platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

bool lacksDisplay()
{
    return lacksDisplay([](const char *name) { return qEnvironmentVariable(name); });
}

void selectQtPlatform()
{
    // Read one variable at a time: a copy of the whole environment would page in QProcess's code.
    const QString platform = chooseQtPlatform([](const char *name) { return qEnvironmentVariable(name); });
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform.toLatin1());
}

} // namespace desktop
