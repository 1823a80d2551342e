#pragma once

#include "Output/Terminals.h"

#include <initializer_list>
#include <optional>
#include <string_view>

namespace zorvi {

// A terminal's screen says what it is on the accessibility bus, whatever its
// program is called: Ctrl+V would reach the shell behind it as a control
// character, so such a screen never gets it.
namespace TerminalRole {

// The role's name as the bus gives it.
inline constexpr std::string_view name {"terminal"};

// What a screen of that role pastes with when no table knows its program:
// the chord of most terminals.
inline constexpr PasteKeys::Program unknownProgram {name, PasteKeys::Kind::terminal, PasteChord::controlShiftV};

// `known` when the program is a known terminal; else the entry above for an
// element of the terminal role, and nothing for any other.
const PasteKeys::Program* entry(const PasteKeys::Program* known, std::string_view role);
// The keys that paste into the program `names` name, whose focused element
// has `role`: a terminal's, known by name or by its screen's role, else the
// table's (`PasteKeys::chordFor`).
std::optional<PasteChord> chordFor(std::initializer_list<std::string_view> names, std::string_view role);

} // namespace TerminalRole

} // namespace zorvi
