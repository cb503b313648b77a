#pragma once
// Handing links to the desktop's handlers (replaceable by tests).
#include <QUrl>
#include <functional>

namespace desktop {

// Hands the link to the desktop's handler of its scheme. False when nothing can take it: no
// handler is registered for the scheme, or the launcher cannot be started. True means launched,
// not delivered.
bool openUrl(const QUrl &url);

// While set, links go to the hook instead of the desktop.
using OpenUrlHook = std::function<bool(const QUrl &)>;
void setOpenUrlHook(OpenUrlHook hook);

} // namespace desktop
