/*
 * Works out where a window's top-left corner goes, using plain rectangles so that the arithmetic
 * needs no running desktop. A wish that touches a screen returns at once; otherwise the loop
 * remembers the screen with the smallest gap and the corner is clamped into it. The one-argument
 * overload passes in the current screens.
 */
#include "desktop/Screens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <limits>

namespace desktop {

namespace {
// Gap along one axis between [a, a + aLength) and [b, b + bLength); 0 when they overlap.
qint64 gap(qint64 a, qint64 aLength, qint64 b, qint64 bLength)
{
    if (a + aLength <= b)
        return b - (a + aLength);
    if (b + bLength <= a)
        return a - (b + bLength);
    return 0;
}

int clampInto(int position, int length, int start, int room)
{
    // The start edge is applied last, so an oversized window keeps its top-left visible: length
    // 1200 at 1500 in room 1000 from 0 gives -200, then 0.
    if (position + length > start + room)
        position = start + room - length;
    return qMax(position, start);
}
} // namespace

QPoint placeOnScreens(const QRect &wanted, const QList<QRect> &screens)
{
    // A window without size still has its corner somewhere.
    const QRect body(wanted.topLeft(), wanted.size().expandedTo(QSize(1, 1)));
    const QRect *nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QRect &s : screens) {
        if (s.isEmpty())
            continue;
        if (s.intersects(body))
            return wanted.topLeft();
        const qint64 dx = gap(body.x(), body.width(), s.x(), s.width());
        const qint64 dy = gap(body.y(), body.height(), s.y(), s.height());
        // Squared distance is enough for comparing: gaps of 80 and 20 give 6800. On a tie the
        // earlier screen stays.
        const qint64 distance = dx * dx + dy * dy;
        if (distance < best) {
            best = distance;
            nearest = &s;
        }
    }
    if (!nearest)
        return wanted.topLeft();
    return QPoint(clampInto(body.x(), body.width(), nearest->x(), nearest->width()),
                  clampInto(body.y(), body.height(), nearest->y(), nearest->height()));
}

QList<QRect> screenGeometries()
{
    QList<QRect> rects;
    for (const QScreen *screen : QGuiApplication::screens())
        rects.append(screen->geometry());
    return rects;
}

QPoint placeOnScreens(const QRect &wanted)
{
    return placeOnScreens(wanted, screenGeometries());
}

QSize withEstimatedFrame(const QWidget *window)
{
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    const int border = window->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, window);
    // With title 24 and border 2, 400x300 becomes 404x326.
    return window->size().grownBy(QMargins(border, title, border, border));
}

} // namespace desktop
