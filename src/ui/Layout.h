#pragma once
// The windows' designed layout in twips, each control's place within its window's client area.
// The windows convert it to pixels here and nowhere else.
#include "desktop/Units.h"

#include <QFont>
#include <QRect>

namespace ui {

struct TwipRect {
    double left, top, width, height;
};

inline QRect toPixels(const TwipRect &r)
{
    return desktop::pxRect(r.left, r.top, r.width, r.height);
}

// The designed fonts: a family the look was drawn with (the nearest one here stands in) and a size
// in points.
struct DesignedFont {
    const char *family;
    double points;
};
inline constexpr DesignedFont ControlFont{"MS Sans Serif", 8.25};
inline constexpr const char *SplashFamily = "Arial";

inline QFont toFont(const DesignedFont &f, bool bold = false)
{
    return desktop::designFont(QLatin1String(f.family), f.points, bold);
}

namespace BarLayout {
inline constexpr TwipRect Window{225, 6090, 8280, 705};
// The first note button and its light; each further one stands one width to the right.
inline constexpr TwipRect NoteButton{120, 240, 375, 375};
inline constexpr TwipRect Led{120, 120, 375, 120};
inline constexpr TwipRect ArchiveButton{7680, 120, 495, 495};
// The first button's clock in its top right corner, while the note's due time is shown.
inline constexpr TwipRect DueMark{360, 270, 120, 120};
} // namespace BarLayout

namespace NoteLayout {
inline constexpr TwipRect ColorButton{0, 0, 615, 375};
inline constexpr TwipRect SizeButton{600, 0, 615, 375};
inline constexpr TwipRect NumberLabel{1200, 0, 495, 375};
inline constexpr DesignedFont NumberFont{"MS Sans Serif", 13.5};
// A dot in the number's top right corner, shown while the note's typing cannot be journaled.
inline constexpr TwipRect UnsafeMark{1575, 45, 105, 105};
// A clock in its top left corner, from the due time's coming until the note is looked at.
inline constexpr TwipRect DueMark{1230, 45, 135, 135};
inline constexpr TwipRect DeleteButton{1680, 0, 675, 375};
// The yardstick of every note size.
inline constexpr TwipRect SaveButton{2340, 0, 675, 375};
inline constexpr TwipRect Text{0, 360, 3015, 2175};
inline constexpr DesignedFont TextFont{"MS Sans Serif", 9.75};
// The first element of each pop-up column; the others stand one height below each other.
inline constexpr TwipRect ColorChoice{0, 360, 615, 225};
inline constexpr TwipRect SizeChoice{600, 360, 615, 255};
inline constexpr TwipRect ImportanceChoice{2340, 360, 675, 255};
inline constexpr TwipRect ConfirmDelete{1680, 360, 660, 255};
inline constexpr DesignedFont ConfirmDeleteFont{"Small Fonts", 6.75};
inline constexpr TwipRect EmailButton{2340, 1380, 675, 255};
} // namespace NoteLayout

namespace ArchiveLayout {
inline constexpr TwipRect Window{0, 0, 4110, 5670};
inline constexpr TwipRect OlderButton{0, 120, 855, 375};
inline constexpr TwipRect NewerButton{840, 120, 855, 375};
inline constexpr TwipRect RecoverButton{1800, 120, 855, 375};
inline constexpr TwipRect EmptyButton{2640, 120, 735, 375};
inline constexpr TwipRect ExitButton{3360, 120, 735, 375};
inline constexpr TwipRect DeletedOnLabel{120, 600, 3855, 255};
inline constexpr TwipRect Text{0, 840, 4095, 4815};
inline constexpr DesignedFont TextFont{"MS Sans Serif", 12};
// The first free slot's; the others stand one height below each other.
inline constexpr TwipRect SlotChoice{1800, 480, 855, 255};
inline constexpr TwipRect ConfirmEmpty{2640, 480, 735, 255};
} // namespace ArchiveLayout

namespace SplashLayout {
inline constexpr TwipRect Window{0, 0, 7380, 4245};
inline constexpr TwipRect Frame{150, 60, 7080, 4050};
// Within the frame.
inline constexpr TwipRect Logo{720, 840, 960, 960};
inline constexpr TwipRect Tagline{2520, 720, 3375, 495};
inline constexpr TwipRect ProductName{2520, 1200, 3375, 855};
inline constexpr TwipRect Platform{765, 2340, 6090, 360};
inline constexpr TwipRect Version{5970, 2700, 885, 285};
inline constexpr TwipRect Notice{4440, 3180, 2415, 255};
inline constexpr TwipRect Maker{4440, 3390, 2415, 255};
inline constexpr TwipRect Warning{240, 3600, 6615, 195};
inline constexpr TwipRect Edition{4680, 3600, 2160, 300};
inline constexpr TwipRect TopLine{120, 240, 6855, 255};
} // namespace SplashLayout

} // namespace ui
