#pragma once
// What the windows need of the desktop beyond plain Qt: staying out of the taskbar, showing
// without taking the focus, and the screen positions that auto-hide tests.
#include <QPoint>
#include <functional>

class QWidget;

namespace desktop {

// Keeps a top-level window out of the taskbar and pager. Call before every show (the desktop
// forgets it when the window is hidden): it then goes with the map. A window already shown has it
// asked of the window manager.
void setSkipTaskbar(QWidget *window);

// Sends the requests made so far (a map among them) to the X server now, not when the event loop
// next waits.
void flushToServer();

// Shows the window above every ordinary window without activating it, out of the taskbar and on
// every workspace.
void showTopmostWithoutFocus(QWidget *window);
// The same, activated: the keyboard goes to it.
void showTopmostWithFocus(QWidget *window);

// The top-left corner of the window's client area on the screen, in pixels.
QPoint clientToScreen(const QWidget *window);
// The pointer's position on the screen, in pixels.
QPoint cursorPosition();

// While set, the hooks answer instead of the X server.
using ClientToScreenHook = std::function<QPoint(const QWidget *)>;
void setClientToScreenHook(ClientToScreenHook hook);
using CursorPositionHook = std::function<QPoint()>;
void setCursorPositionHook(CursorPositionHook hook);

// Moves a top-level window with the pointer while the left button stays down: by as much as the
// pointer has moved since the press at `pressedAt` (screen pixels), until the button is released.
// Returns at once; the move runs in the event loop, and afterDrop runs once the window has been
// dropped (at once when the button is no longer down). Mouse events go to the move alone meanwhile.
void dragWindow(QWidget *window, QPoint pressedAt, std::function<void()> afterDrop = {});
bool isBeingDragged(const QWidget *window);

} // namespace desktop
