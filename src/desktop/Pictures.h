#pragma once
// The program's pictures, drawn from SVG at whatever size and scale they are shown.
#include <QIcon>

namespace desktop {

// The picture ":/icons/<name>.svg". Every caller shares one icon per name, so each picture is
// parsed once and each size rendered once, however many note windows show it.
QIcon picture(const char *name);
// The same picture as a window's icon: drawn once at 16 and 32 pixels, the sizes the window
// manager is given.
QIcon windowPicture(const char *name);

} // namespace desktop
