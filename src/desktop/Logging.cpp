#include "desktop/Logging.h"

namespace desktop {

Q_LOGGING_CATEGORY(logLock, "memovane.lock", QtWarningMsg)
Q_LOGGING_CATEGORY(logInstance, "memovane.instance", QtWarningMsg)

} // namespace desktop
