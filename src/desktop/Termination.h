#pragma once
#include <functional>

namespace desktop {

// Runs `handler` on the GUI thread when SIGTERM, SIGINT or SIGHUP arrives, so the program can
// save as if the user had closed it.
void onTermination(std::function<void()> handler);

// Runs `handler` when the desktop's session manager asks for the program's data: before a log-out,
// and at a checkpoint of a session that goes on. The program must keep running; a log-out ends it
// afterwards through the usual close.
void onSessionSave(std::function<void()> handler);

} // namespace desktop
