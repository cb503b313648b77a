#pragma once
// The notification-area icon of the bar: its record, held for the program's whole run, and the
// shell call that adds and removes it.
#include <QIcon>
#include <QPointer>
#include <QString>

class Notes;

namespace Declares {

inline constexpr int NIM_ADD = 0;
inline constexpr int NIM_DELETE = 2;

// What the desktop's icon is made from: the window that gets its mouse messages (as a MouseMove
// with X the message number), its picture and its tip.
struct NOTIFYICONDATA {
    QPointer<Notes> hWnd;
    QIcon hIcon;
    QString szTip;
};

extern NOTIFYICONDATA TrayIcon;

// NIM_ADD shows the icon described by the record (again, after a NIM_DELETE); NIM_DELETE removes it.
void Shell_NotifyIcon(int dwMessage, const NOTIFYICONDATA &pnid);

} // namespace Declares
