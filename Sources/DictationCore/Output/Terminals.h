#pragma once

#include "Output/PasteChord.h"

#include <array>
#include <initializer_list>
#include <string_view>

namespace zorvi {

// The terminals we know, by lower-case desktop-file id, window class or
// instance name, and the chord each pastes with. The context-skip resource
// lists every one of them too, so that their screens are never read.
namespace Terminals {

struct Entry {
    std::string_view id;
    PasteChord chord;
};

inline constexpr auto table = std::to_array<Entry>({
    // The VTE family.
    {"org.gnome.terminal", PasteChord::controlShiftV},
    {"gnome-terminal", PasteChord::controlShiftV},
    {"gnome-terminal-server", PasteChord::controlShiftV},
    {"org.gnome.console", PasteChord::controlShiftV},
    {"kgx", PasteChord::controlShiftV},
    {"org.gnome.ptyxis", PasteChord::controlShiftV},
    {"ptyxis", PasteChord::controlShiftV},
    {"xfce4-terminal", PasteChord::controlShiftV},
    {"com.gexperts.tilix", PasteChord::controlShiftV},
    {"tilix", PasteChord::controlShiftV},
    {"lxterminal", PasteChord::controlShiftV},
    {"mate-terminal", PasteChord::controlShiftV},
    {"terminator", PasteChord::controlShiftV},
    {"guake", PasteChord::controlShiftV},
    // Konsole and its drop-down sibling.
    {"org.kde.konsole", PasteChord::controlShiftV},
    {"konsole", PasteChord::controlShiftV},
    {"org.kde.yakuake", PasteChord::controlShiftV},
    {"yakuake", PasteChord::controlShiftV},
    // Terminals of their own making.
    {"kitty", PasteChord::controlShiftV},
    {"alacritty", PasteChord::controlShiftV},
    {"foot", PasteChord::controlShiftV},
    {"footclient", PasteChord::controlShiftV},
    {"org.wezfurlong.wezterm", PasteChord::controlShiftV},
    {"wezterm", PasteChord::controlShiftV},
    {"wezterm-gui", PasteChord::controlShiftV},
    {"com.mitchellh.ghostty", PasteChord::controlShiftV},
    {"ghostty", PasteChord::controlShiftV},
    // No key pastes the clipboard; Shift+Insert pastes the primary selection.
    {"xterm", PasteChord::shiftInsertPrimary},
    {"uxterm", PasteChord::shiftInsertPrimary},
    {"debian-xterm", PasteChord::shiftInsertPrimary},
    {"debian-uxterm", PasteChord::shiftInsertPrimary},
    {"urxvt", PasteChord::shiftInsertPrimary},
    {"rxvt-unicode", PasteChord::shiftInsertPrimary},
    {"rxvt", PasteChord::shiftInsertPrimary},
});

// The entry of the first name that is a known terminal, compared without
// letter case; nothing when none is.
const Entry* find(std::initializer_list<std::string_view> names);
// The chord the application pastes with: a known terminal's, else Ctrl+V.
PasteChord pasteChord(std::initializer_list<std::string_view> names);

} // namespace Terminals

} // namespace zorvi
