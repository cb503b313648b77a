#pragma once
// A path as a message shows it: spelt as the system spells paths (backslashes on Windows), so the
// user can find it, or paste it, where the system's own tools ask for one.
#include <QDir>
#include <QString>

namespace core {

inline QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace core
