// The shell tells the icon's owner of a pointer moving over it with the icon's callback message,
// whose notification is WM_MOUSEMOVE. It sends that message straight to the window procedure of
// Qt's hidden tray window, which drops it, and no event filter sees it: the window is subclassed to
// hear it first.
#include "desktop/TrayHover.h"

#include <QTimer>
#include <cwchar>
#include <iterator>

#include <windows.h>
#include <commctrl.h>

namespace desktop {

namespace {
// The title Qt gives the hidden window that receives the icons' callback messages.
constexpr wchar_t TrayWindowTitle[] = L"QTrayIconMessageWindow";
constexpr UINT_PTR SubclassId = 0x4d656d6f; // any number of the program's own
// Qt makes the window when the first icon is shown; it is looked for a few times after that.
constexpr int Looks = 20;
constexpr int LookIntervalMs = 50;

BOOL CALLBACK matchTrayWindow(HWND hwnd, LPARAM found)
{
    wchar_t title[64] = {};
    if (::GetWindowTextW(hwnd, title, int(std::size(title))) > 0 && std::wcscmp(title, TrayWindowTitle) == 0) {
        *reinterpret_cast<HWND *>(found) = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND findTrayWindow()
{
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), matchTrayWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}
} // namespace

struct TrayHoverWatch::Private {
    TrayHoverWatch *q;
    HWND window = nullptr;
    int looksLeft = Looks;
    QTimer look;

    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self)
    {
        // Callback messages are the application's own (WM_APP and up); the notification is the
        // low word of lParam, whichever version of the notification protocol is in use.
        if (message >= WM_APP && message <= 0xBFFF && LOWORD(lParam) == WM_MOUSEMOVE)
            emit reinterpret_cast<Private *>(self)->q->hovered();
        return ::DefSubclassProc(hwnd, message, wParam, lParam);
    }

    void attach()
    {
        window = findTrayWindow();
        if (window && !::SetWindowSubclass(window, procedure, SubclassId, reinterpret_cast<DWORD_PTR>(this)))
            window = nullptr;
        if (!window && --looksLeft > 0)
            look.start();
    }
};

TrayHoverWatch::TrayHoverWatch(QObject *parent) : QObject(parent), d(std::make_unique<Private>())
{
    d->q = this;
    d->look.setSingleShot(true);
    d->look.setInterval(LookIntervalMs);
    connect(&d->look, &QTimer::timeout, this, [this] { d->attach(); });
    d->attach();
}

TrayHoverWatch::~TrayHoverWatch()
{
    if (d->window && ::IsWindow(d->window))
        ::RemoveWindowSubclass(d->window, Private::procedure, SubclassId);
}

} // namespace desktop
