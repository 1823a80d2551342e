/*
 * Finds a program in the fixed table by any of its names and gives its paste chord, or the label
 * of a chord.
 */
#include "Output/PasteKeys.h"

#include "Text/Unicode.h"

#include <algorithm>

namespace zorvi::PasteKeys {

// The order of the names decides, not the order of the table. The result points into the table, so
// callers do not own it.
const Program* find(std::initializer_list<std::string_view> names)
{
    for (std::string_view name : names) {
        if (name.empty())
            continue;
        const std::string folded = Unicode::lowercased(name);
        const auto* found
            = std::find_if(table.begin(), table.end(), [&](const Program& program) { return program.id == folded; });
        if (found != table.end())
            return found;
    }
    return nullptr;
}

std::optional<PasteChord> chordFor(std::initializer_list<std::string_view> names)
{
    const Program* program = find(names);
    // An unlisted program gets Ctrl+V, but a listed one may hold no chord: "gvim" gives nothing.
    return program ? program->chord : PasteChord::controlV;
}

std::string_view name(PasteChord chord)
{
    switch (chord) {
    case PasteChord::controlV:
        return "Ctrl+V";
    case PasteChord::controlShiftV:
        return "Ctrl+Shift+V";
    case PasteChord::shiftInsert:
    case PasteChord::shiftInsertPrimary:
        return "Shift+Insert";
    }
    return {};
}

} // namespace zorvi::PasteKeys
