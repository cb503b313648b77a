#pragma once
// Diagnostics of the files, the journal and the folder watch. Off unless asked for, e.g.
// QT_LOGGING_RULES="memovane.*.debug=true"; what the user must know is told in a window.
#include <QLoggingCategory>

namespace core {
Q_DECLARE_LOGGING_CATEGORY(logFiles)
Q_DECLARE_LOGGING_CATEGORY(logJournal)
Q_DECLARE_LOGGING_CATEGORY(logSync)
} // namespace core
