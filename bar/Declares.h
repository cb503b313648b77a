#pragma once
// The notification-area icon of the bar, held for the program's whole run.
#include <QPointer>
#include <QSystemTrayIcon>

class Notes;

namespace Declares {

struct NotifyIconRecord {
    QPointer<QSystemTrayIcon> icon; // goes with the bar that owns it
    Notes *owner = nullptr;
};

extern NotifyIconRecord TrayIcon;

// Adds the icon with the tip "Memovane"; pointer moves over it and clicks reach the bar as its
// mouse move at X = 512 (and 513 and up for the other button messages).
void addTrayIcon(Notes *bar);
void removeTrayIcon();

} // namespace Declares
