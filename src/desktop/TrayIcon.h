#pragma once
// The notification-area icon: it tells its owner when the pointer is over it and when it is clicked.
#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>

namespace desktop {

// Whether the desktop has a notification area at the moment.
bool isSystemTrayAvailable();

// While set, the hook answers instead of the desktop.
using TrayAvailableHook = std::function<bool()>;
void setTrayAvailableHook(TrayAvailableHook hook);

// A click is also a hover: the pointer had to reach the icon first. Qt reports no hover; under an
// XEmbed tray the icon is a window of the program's own, a widget of class QSystemTrayIconSys, and
// the pointer entering or moving over it is seen by an application event filter.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    // Shown at once.
    TrayIcon(const QIcon &icon, const QString &tip, QObject *parent = nullptr);
    ~TrayIcon() override;

signals:
    void hovered();
    void activated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSystemTrayIcon *m_icon = nullptr;
};

} // namespace desktop
