#pragma once
// Keeping windows reachable when a monitor has gone or a file came from another machine.
#include <QList>
#include <QPoint>
#include <QRect>

class QWidget;

namespace desktop {

// Where a window that wants to be at `wanted` opens: exactly there when any part of it lies on a
// screen; otherwise moved onto the nearest screen, as far as that screen holds it. With no screen
// at all the wish stands.
QPoint placeOnScreens(const QRect &wanted, const QList<QRect> &screens);

// The same against the screens of the running desktop, in device-independent pixels.
QPoint placeOnScreens(const QRect &wanted);
QList<QRect> screenGeometries();

// The size of a top-level window with the window manager's frame, before the window manager has
// framed it: the client size grown by the style's title bar and frame widths.
QSize withEstimatedFrame(const QWidget *window);

} // namespace desktop
