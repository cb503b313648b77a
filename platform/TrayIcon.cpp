/*
 * Shows the tray icon and reports what the pointer does over it as numeric mouse messages through
 * one signal. Clicks come from Qt's activation signal, while hovering is picked up by an event
 * filter on the whole application. The availability check can be replaced by a function that then
 * answers instead of Qt.
 */
#include "platform/TrayIcon.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <cstring>

namespace platform {

namespace {
std::function<bool()> &trayOverride()
{
    static std::function<bool()> fn;
    return fn;
}

constexpr int LeftButtonDown = 513, LeftButtonDoubleClick = 515, RightButtonDown = 516, MiddleButtonDown = 519;

// Each activation starts with a move message, so a receiver sees the pointer arrive before the
// button goes down. An unknown reason gives the move alone.
QList<int> activationMessages(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return {TrayMouseMove, LeftButtonDown};
    case QSystemTrayIcon::DoubleClick:
        return {TrayMouseMove, LeftButtonDoubleClick};
    case QSystemTrayIcon::Context:
        return {TrayMouseMove, RightButtonDown};
    case QSystemTrayIcon::MiddleClick:
        return {TrayMouseMove, MiddleButtonDown};
    case QSystemTrayIcon::Unknown:
        break;
    }
    return {TrayMouseMove};
}

bool isIconHover(const QObject *watched, QEvent::Type type)
{
    // Qt's widget for the icon is a private class, so it can only be recognised by its class name.
    return (type == QEvent::Enter || type == QEvent::MouseMove) && watched->isWidgetType() &&
           std::strcmp(watched->metaObject()->className(), "QSystemTrayIconSys") == 0;
}
} // namespace

bool isSystemTrayAvailable()
{
    if (trayOverride())
        return trayOverride()();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void overrideSystemTrayAvailable(std::function<bool()> fn)
{
    trayOverride() = std::move(fn);
}

TrayIcon::TrayIcon(const QIcon &icon, const QString &tip, QObject *parent) : QObject(parent)
{
    m_icon = new QSystemTrayIcon(icon, this);
    m_icon->setToolTip(tip);
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        for (int message : activationMessages(reason))
            emit mouseMessage(message);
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
        emit mouseMessage(TrayMouseMove);
    // The event is only observed; returning true would keep it from its receiver.
    return false;
}

} // namespace platform
