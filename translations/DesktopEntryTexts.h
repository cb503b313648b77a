#pragma once
// The texts of the desktop entry. The program never shows them; they are here so that lupdate
// keeps them in the translations, from which the build writes the entry's [de] and [fr] keys
// (packaging/desktop-entry.cmake).
#include <QtGlobal>

namespace desktopentry {
inline constexpr const char *Texts[][2] = {
    QT_TRANSLATE_NOOP3("DesktopEntry", "Memovane", "Name"),
    QT_TRANSLATE_NOOP3("DesktopEntry", "Sticky Notes", "GenericName"),
    QT_TRANSLATE_NOOP3("DesktopEntry", "Keep up to 20 notes on the desktop, above other windows", "Comment"),
};
} // namespace desktopentry
