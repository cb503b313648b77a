#pragma once
// Window geometry is designed in twips; Qt works in device-independent pixels, 15 twips each.
#include <QFont>
#include <QRect>
#include <QtGlobal>

namespace desktop {

inline constexpr double TwipsPerPixel = 15.0;

inline int px(double twips) { return qRound(twips / TwipsPerPixel); }
inline QRect pxRect(double left, double top, double width, double height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

// A font sized in points as the designs give it, laid out in the same twip grid as the controls
// (20 twips a point), so text fits its control whatever DPI the X server reports.
QFont designFont(const QString &family, double points, bool bold = false);

// Gives the application's default font (messages, tool tips, and the document every text box lays
// out while it is made, before it takes its designed font) the designed fonts' typeface, at the
// desktop's size: otherwise that one empty layout loads a second typeface.
void useDesignTypeface();

} // namespace desktop
