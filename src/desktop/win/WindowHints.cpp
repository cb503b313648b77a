#include "desktop/WindowHints.h"

#include <QWidget>

#include <windows.h>

namespace desktop {

namespace {
HWND handle(QWidget *window)
{
    return reinterpret_cast<HWND>(window->winId()); // made now when the window has none yet
}
} // namespace

// Window requests take effect as they are made; nothing is queued for a server.
void flushToServer() {}

void setSkipTaskbar(QWidget *window)
{
    // A tool window has no taskbar button. The taskbar looks at the style when the window is
    // shown, which is why callers set it before every show; Qt rewrites the style when the window
    // flags change, so it goes after them.
    const HWND hwnd = handle(window);
    const LONG_PTR style = ::GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    const LONG_PTR wanted = (style | WS_EX_TOOLWINDOW) & ~LONG_PTR(WS_EX_APPWINDOW);
    if (wanted == style)
        return;
    ::SetWindowLongPtrW(hwnd, GWL_EXSTYLE, wanted);
    if (window->isVisible())
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void showTopmostWithoutFocus(QWidget *window)
{
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setSkipTaskbar(window);
    window->show();
    // Qt asks for the topmost band as it shows; say it once more without activating, so that a
    // window shown while another program is in front is put above it all the same.
    ::SetWindowPos(handle(window), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void showTopmostWithFocus(QWidget *window)
{
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setSkipTaskbar(window);
    window->show();
    ::SetWindowPos(handle(window), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOOWNERZORDER);
    window->activateWindow();
}

} // namespace desktop
