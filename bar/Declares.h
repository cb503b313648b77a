#pragma once
// The notification-area icon of the bar, held for the program's whole run.
class Notes;
class QSystemTrayIcon;

namespace Declares {

struct NotifyIconRecord {
    QSystemTrayIcon *icon = nullptr;
    Notes *owner = nullptr;
};

extern NotifyIconRecord TrayIcon;

// Adds the icon with the tip "Memovane"; pointer moves over it and clicks reach the bar as its
// mouse move at X = 512 (and 513 and up for the other button messages).
void addTrayIcon(Notes *bar);
void removeTrayIcon();

} // namespace Declares
