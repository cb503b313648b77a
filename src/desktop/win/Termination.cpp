// Windows ends a windowed program by messages, not signals: a close request reaches the bar as its
// close event, and the end of the session comes as Qt's commit-data request (onSessionSave).
#include "desktop/Termination.h"

namespace desktop {

void onTermination(std::function<void()>) {}

} // namespace desktop
