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
    // The actions, which launchers and docks offer and a desktop's shortcut settings can bind.
    QT_TRANSLATE_NOOP3("DesktopEntry", "New Note", "Name of the action that opens the first free note"),
    QT_TRANSLATE_NOOP3("DesktopEntry", "Show Bar", "Name of the action that shows the bar"),
    QT_TRANSLATE_NOOP3("DesktopEntry", "Hide or Show Notes", "Name of the action that puts every note away or back"),
};
} // namespace desktopentry
