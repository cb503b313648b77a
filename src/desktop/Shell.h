#pragma once
// Handing links to the desktop's handlers (replaceable by tests).
#include <QUrl>
#include <functional>

namespace desktop {

// What came of handing a link over.
enum class HandOver {
    Taken,       // a handler was started for it: launched, not delivered
    Unconfirmed, // the system took it without saying whether any handler did
    Failed,      // nothing can take it: no handler, or the launcher could not start
};

// Hands the link to the desktop's handler of its scheme.
HandOver openUrl(const QUrl &url);

// The system's own half of openUrl, which the hook does not reach (desktop/posix, desktop/win).
HandOver handToSystem(const QUrl &url);

// While set, links go to the hook instead of the desktop.
using OpenUrlHook = std::function<HandOver(const QUrl &)>;
void setOpenUrlHook(OpenUrlHook hook);

} // namespace desktop
