#pragma once
// The notification-area icon. What happens over it reaches its owner as the mouse messages of the
// desktop the program was first written for: 512 when the pointer moves over the icon, 513 and up
// for the buttons.
#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>

namespace platform {

inline constexpr int TrayMouseMove = 512;

// Whether the desktop has a notification area at the moment; tests can decide instead.
bool isSystemTrayAvailable();
void overrideSystemTrayAvailable(std::function<bool()> fn);

// An activation (a click) stands for the move that brought the pointer over the icon, then the
// button's own message. Qt reports no hover; under an XEmbed tray the icon is a window of the
// program's own, a widget of class QSystemTrayIconSys, and the pointer entering or moving over it
// is seen by an application event filter.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    // Shown at once.
    TrayIcon(const QIcon &icon, const QString &tip, QObject *parent = nullptr);
    ~TrayIcon() override;

signals:
    void mouseMessage(int message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSystemTrayIcon *m_icon = nullptr;
};

} // namespace platform
