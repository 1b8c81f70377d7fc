#pragma once

#include <QIcon>

namespace fg {

// The program's id, which names its desktop entry, its metainfo and its icon in the icon theme
// (packaging/de.funktiograph.Funktiograph.*). It must never change once users have it.
inline constexpr char ProgramId[] = "de.funktiograph.Funktiograph";

// The icon for the program's windows: the installed one from the icon theme, which the desktop
// may have in a style of its own, else the drawing built into the program (a build started from
// its folder, or a system without the hicolor theme). Task bars show what this gives, on X11
// through _NET_WM_ICON and on Wayland beside the desktop entry.
QIcon ProgramIcon();

}  // namespace fg
