#include "desktop/TrayIcon.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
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

TrayIcon::TrayIcon(const QIcon &icon, const QString &tip, QObject *parent)
    : QObject(parent), m_menu(std::make_unique<QMenu>())
{
    m_icon = new QSystemTrayIcon(icon, this);
    m_icon->setToolTip(tip);
    // An XEmbed tray's right click pops it up from the icon's window; a StatusNotifier host gets it
    // from Qt over D-Bus. Either way the entries come back here.
    m_menu->setObjectName(QStringLiteral("trayMenu"));
    const auto entry = [this](const char *name, const QString &text, void (TrayIcon::*chosen)()) {
        QAction *action = m_menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, chosen);
    };
    entry("showBarAction", tr("Show Memovane"), &TrayIcon::showRequested);
    entry("archiveAction", tr("Notes from the Past"), &TrayIcon::archiveRequested);
    m_menu->addSeparator();
    entry("quitAction", tr("Quit"), &TrayIcon::quitRequested);
    m_icon->setContextMenu(m_menu.get());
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
    // The icon goes before its menu.
    delete m_icon;
}

bool TrayIcon::eventFilter(QObject *watched, QEvent *event)
{
    if (isIconHover(watched, event->type()))
        emit hovered();
    return false;
}

} // namespace desktop
