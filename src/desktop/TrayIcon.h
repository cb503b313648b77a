#pragma once
// The notification-area icon: it tells its owner when the pointer is over it, when it is clicked,
// and what was chosen from its menu.
#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace desktop {

// Whether the desktop has a notification area at the moment.
bool isSystemTrayAvailable();

// While set, the hook answers instead of the desktop.
using TrayAvailableHook = std::function<bool()>;
void setTrayAvailableHook(TrayAvailableHook hook);

// A click is also a hover: the pointer had to reach the icon first. Qt reports no hover: each
// system's side of the desktop layer watches for it (TrayHoverWatch).
class TrayIcon : public QObject {
    Q_OBJECT
public:
    // Shown at once.
    TrayIcon(const QIcon &icon, const QString &tip, QObject *parent = nullptr);
    ~TrayIcon() override;

    // The icon's menu opened by the program itself at `at` (screen pixels): the way to it from the
    // keyboard, which no notification area offers.
    void popUpMenu(QPoint at);
    // While the menu is open: the one the program pops up, or a StatusNotifier host's, as far as
    // the host says when it opens and closes it.
    bool isMenuOpen() const { return m_menuOpen; }
    QRect geometry() const { return m_icon->geometry(); }
    // The entry that puts the open notes away names the way back while they are away.
    void setNotesHidden(bool hidden);

signals:
    void hovered();
    void activated();
    // The menu's entries: the bar brought forward, the archive window, every note away or back,
    // the end of the program.
    void showRequested();
    void archiveRequested();
    void notesToggleRequested();
    void quitRequested();
    void menuClosed();

private:
    QSystemTrayIcon *m_icon = nullptr;
    // A window of its own, which no parent would delete.
    std::unique_ptr<QMenu> m_menu;
    QAction *m_notesAction = nullptr;
    bool m_menuOpen = false;
};

} // namespace desktop
