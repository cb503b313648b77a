/*
 * Keeps the icon record and at most one live icon made from it; a further NIM_ADD, or one without
 * a window, does nothing.
 */
#include "bar/Declares.h"

#include "bar/Notes.h"
#include "platform/TrayIcon.h"

namespace Declares {

NOTIFYICONDATA TrayIcon;

namespace {
QPointer<platform::TrayIcon> s_shown;
}

void Shell_NotifyIcon(int dwMessage, const NOTIFYICONDATA &pnid)
{
    switch (dwMessage) {
    case NIM_ADD:
        if (s_shown || !pnid.hWnd)
            return;
        s_shown = new platform::TrayIcon(pnid.hIcon, pnid.szTip, pnid.hWnd);
        QObject::connect(s_shown, &platform::TrayIcon::mouseMessage, pnid.hWnd,
                         [bar = pnid.hWnd.data()](int message) { bar->Form_MouseMove(message, 0); });
        return;
    case NIM_DELETE:
        // Deleting clears the QPointer, so a later NIM_ADD works and a repeated NIM_DELETE is
        // harmless.
        delete s_shown;
        return;
    default:
        return;
    }
}

} // namespace Declares
