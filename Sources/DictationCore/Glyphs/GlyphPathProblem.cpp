/*
 * Words a parse problem as one log line; the path data passed in must be the text that was parsed,
 * or the token index misleads.
 */
#include "Glyphs/GlyphPathProblem.h"

namespace zorvi {

std::string GlyphPathProblem::describe(std::string_view pathData) const
{
    std::string line = "glyph: ";
    switch (kind) {
    case Kind::unknownCommand:
        line += "unknown command \"" + command + "\", skipped to the next command";
        break;
    case Kind::missingArguments:
        line += "command \"" + command + "\" has too few numbers, dropped";
        break;
    // The token is the first stray number, not the close: "Z 5" gives 1.
    case Kind::strayNumbers:
        line += "numbers after \"" + command + "\", skipped to the next command";
        break;
    case Kind::outOfRange:
        line += "command \"" + command + "\" reaches a point out of range, dropped";
        break;
    }
    // Counts from 0 without separators: in "M1 2 L3" the L is token 3.
    line += " at token " + std::to_string(token) + " of \"";
    line.append(pathData);
    line += "\"";
    return line;
}

} // namespace zorvi
