#pragma once
#include <functional>

namespace platform {

// Runs `handler` on the GUI thread when SIGTERM, SIGINT or SIGHUP arrives, or when the desktop
// session ends, so the program can save as if the user had closed it.
void onTermination(std::function<void()> handler);

} // namespace platform
