#include "desktop/TrayIcon.h"

#include <QCoreApplication>
#include <QEvent>
#include <cstring>

namespace desktop {

namespace {
TrayAvailableHook &trayHook()
{
    static TrayAvailableHook hook;
    return hook;
}

bool isIconHover(const QObject *watched, QEvent::Type type)
{
    return (type == QEvent::Enter || type == QEvent::MouseMove) && watched->isWidgetType() &&
           std::strcmp(watched->metaObject()->className(), "QSystemTrayIconSys") == 0;
}
} // namespace

bool isSystemTrayAvailable()
{
    if (trayHook())
        return trayHook()();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void setTrayAvailableHook(TrayAvailableHook hook)
{
    trayHook() = std::move(hook);
}

TrayIcon::TrayIcon(const QIcon &icon, const QString &tip, QObject *parent) : QObject(parent)
{
    m_icon = new QSystemTrayIcon(icon, this);
    m_icon->setToolTip(tip);
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        emit hovered();
        if (reason != QSystemTrayIcon::Unknown)
            emit activated();
    });
    QCoreApplication::instance()->installEventFilter(this);
    m_icon->show();
}

TrayIcon::~TrayIcon()
{
    QCoreApplication::instance()->removeEventFilter(this);
    m_icon->hide();
}

bool TrayIcon::eventFilter(QObject *watched, QEvent *event)
{
    if (isIconHover(watched, event->type()))
        emit hovered();
    return false;
}

} // namespace desktop
