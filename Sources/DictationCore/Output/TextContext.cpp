/*
 * Summarises the three texts by their length in Unicode scalars, not bytes, so a two-byte "é"
 * counts as one.
 */
#include "Output/TextContext.h"

#include "Text/Unicode.h"

namespace zorvi {

std::string TextContext::description() const
{
    return "TextContext(before: " + std::to_string(Unicode::scalarCount(before))
        + ", after: " + std::to_string(Unicode::scalarCount(after))
        + ", selection: " + std::to_string(Unicode::scalarCount(selection)) + ")";
}

} // namespace zorvi
