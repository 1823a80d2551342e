#pragma once

#include "Output/PasteChord.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace zorvi {

// The programs whose paste key is not Ctrl+V, by lower-case desktop-file id,
// window class or instance name, and the chord each pastes with. Every other
// program pastes with Ctrl+V. The context-skip resource lists every terminal
// too, so that their screens are never read.
namespace PasteKeys {

enum class Kind {
    terminal,
    editor,
};

struct Program {
    std::string_view id;
    Kind kind;
    // Nothing where no key pastes in every state the program may be in: a key
    // that pastes in one would be another command in the next.
    std::optional<PasteChord> chord;
};

inline constexpr auto table = std::to_array<Program>({
    // The VTE family.
    {"org.gnome.terminal", Kind::terminal, PasteChord::controlShiftV},
    {"gnome-terminal", Kind::terminal, PasteChord::controlShiftV},
    {"gnome-terminal-server", Kind::terminal, PasteChord::controlShiftV},
    {"org.gnome.console", Kind::terminal, PasteChord::controlShiftV},
    {"kgx", Kind::terminal, PasteChord::controlShiftV},
    {"org.gnome.ptyxis", Kind::terminal, PasteChord::controlShiftV},
    {"ptyxis", Kind::terminal, PasteChord::controlShiftV},
    {"xfce4-terminal", Kind::terminal, PasteChord::controlShiftV},
    {"com.gexperts.tilix", Kind::terminal, PasteChord::controlShiftV},
    {"tilix", Kind::terminal, PasteChord::controlShiftV},
    {"lxterminal", Kind::terminal, PasteChord::controlShiftV},
    {"mate-terminal", Kind::terminal, PasteChord::controlShiftV},
    {"terminator", Kind::terminal, PasteChord::controlShiftV},
    {"guake", Kind::terminal, PasteChord::controlShiftV},
    // Konsole and its drop-down sibling.
    {"org.kde.konsole", Kind::terminal, PasteChord::controlShiftV},
    {"konsole", Kind::terminal, PasteChord::controlShiftV},
    {"org.kde.yakuake", Kind::terminal, PasteChord::controlShiftV},
    {"yakuake", Kind::terminal, PasteChord::controlShiftV},
    // Terminals of their own making.
    {"kitty", Kind::terminal, PasteChord::controlShiftV},
    {"alacritty", Kind::terminal, PasteChord::controlShiftV},
    {"foot", Kind::terminal, PasteChord::controlShiftV},
    {"footclient", Kind::terminal, PasteChord::controlShiftV},
    {"org.wezfurlong.wezterm", Kind::terminal, PasteChord::controlShiftV},
    {"wezterm", Kind::terminal, PasteChord::controlShiftV},
    {"wezterm-gui", Kind::terminal, PasteChord::controlShiftV},
    {"com.mitchellh.ghostty", Kind::terminal, PasteChord::controlShiftV},
    {"ghostty", Kind::terminal, PasteChord::controlShiftV},
    // No key pastes the clipboard; Shift+Insert pastes the primary selection.
    {"xterm", Kind::terminal, PasteChord::shiftInsertPrimary},
    {"uxterm", Kind::terminal, PasteChord::shiftInsertPrimary},
    {"debian-xterm", Kind::terminal, PasteChord::shiftInsertPrimary},
    {"debian-uxterm", Kind::terminal, PasteChord::shiftInsertPrimary},
    {"urxvt", Kind::terminal, PasteChord::shiftInsertPrimary},
    {"rxvt-unicode", Kind::terminal, PasteChord::shiftInsertPrimary},
    {"rxvt", Kind::terminal, PasteChord::shiftInsertPrimary},
    // Emacs: Ctrl+V scrolls a page down; Shift+Insert yanks the clipboard
    // (a read-only buffer refuses it with a message and nothing else).
    {"emacs", Kind::editor, PasteChord::shiftInsert},
    // gvim: Ctrl+V inserts the next key literally, or starts a visual block.
    // Shift+Insert pastes the primary selection at the caret in insert mode,
    // but in normal mode at the mouse pointer, moving the caret there; which
    // mode it is in shows nowhere outside it.
    {"gvim", Kind::editor, std::nullopt},
});

// The entry of the first name that the table lists, compared without letter
// case; nothing when none is.
const Program* find(std::initializer_list<std::string_view> names);
// The chord the program pastes with: its entry's, else Ctrl+V. Nothing where
// no key pastes there.
std::optional<PasteChord> chordFor(std::initializer_list<std::string_view> names);
// The keys as the user presses them ("Ctrl+Shift+V"), the same in every language.
std::string_view name(PasteChord chord);

} // namespace PasteKeys

} // namespace zorvi
