/*
 * Picks the paste chord by trying known terminals first, then the element's role, then the general
 * table, so a known terminal keeps its own chord.
 */
#include "Output/TerminalRole.h"

namespace zorvi::TerminalRole {

const PasteKeys::Program* entry(const PasteKeys::Program* known, std::string_view role)
{
    if (known)
        return known;
    return role == name ? &unknownProgram : nullptr;
}

std::optional<PasteChord> chordFor(std::initializer_list<std::string_view> names, std::string_view role)
{
    if (const PasteKeys::Program* terminal = entry(Terminals::find(names), role))
        return terminal->chord;
    return PasteKeys::chordFor(names);
}

} // namespace zorvi::TerminalRole
