#pragma once

#include <QString>

namespace zorvi::test {

// KDE's global shortcut service on the private KWin, as System Settings'
// Shortcuts page uses it: the component a desktop portal session registered,
// and the key the user gives one of its shortcuts.
namespace KWinShortcuts {

// F9, as evdev and Qt name it.
inline constexpr int f9Code = 67;
inline constexpr int f9Qt = 0x01000038;

// The component that holds a shortcut of this id; empty when none does (yet).
QString componentWith(const QString& shortcut);
// Gives the shortcut `shortcut` of `component` the Qt key `key`; true once KDE took it.
bool bind(const QString& component, const QString& shortcut, int key);

} // namespace KWinShortcuts

} // namespace zorvi::test
