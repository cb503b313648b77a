#pragma once
// The program's pictures, drawn at the sizes they are shown when the program is built.
#include <QIcon>

namespace desktop {

// The picture ":/pictures/<name>/", at every size it was drawn. Every caller shares one icon per
// name, so each size is read once however many note windows show it.
QIcon picture(const char *name);
// The picture for one window that is shown once (the splash's logo): its pixels go with it.
QIcon unsharedPicture(const char *name);
// The same picture as a window's icon: only its 16 and 32 pixel sizes, those the window manager
// is given (every size an icon has is sent to it with every window).
QIcon windowPicture(const char *name);

} // namespace desktop
