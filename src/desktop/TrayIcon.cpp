#include "desktop/TrayIcon.h"
#include "desktop/TrayHover.h"

#include <QMenu>

namespace desktop {

namespace {
TrayAvailableHook &trayHook()
{
    static TrayAvailableHook hook;
    return hook;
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
        return action;
    };
    entry("showBarAction", tr("Show Memovane"), &TrayIcon::showRequested);
    entry("archiveAction", tr("Notes from the Past"), &TrayIcon::archiveRequested);
    m_notesAction = entry("notesAction", QString(), &TrayIcon::notesToggleRequested);
    setNotesHidden(false);
    m_menu->addSeparator();
    entry("quitAction", tr("Quit"), &TrayIcon::quitRequested);
    m_icon->setContextMenu(m_menu.get());
    connect(m_menu.get(), &QMenu::aboutToShow, this, [this] { m_menuOpen = true; });
    connect(m_menu.get(), &QMenu::aboutToHide, this, [this] {
        m_menuOpen = false;
        emit menuClosed();
    });
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        emit hovered();
        if (reason != QSystemTrayIcon::Unknown)
            emit activated();
    });
    m_icon->show();
    connect(new TrayHoverWatch(this), &TrayHoverWatch::hovered, this, &TrayIcon::hovered);
}

void TrayIcon::setNotesHidden(bool hidden)
{
    m_notesAction->setText(hidden ? tr("Show All Notes") : tr("Hide All Notes"));
}

void TrayIcon::popUpMenu(QPoint at)
{
    m_menu->popup(at);
    m_menu->setActiveAction(m_menu->actions().value(0));
}

TrayIcon::~TrayIcon()
{
    m_icon->hide();
    // The icon goes before its menu.
    delete m_icon;
}

} // namespace desktop
