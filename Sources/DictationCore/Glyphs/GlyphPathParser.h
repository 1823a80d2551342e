#pragma once

#include "Glyphs/GlyphPathParse.h"
#include "Glyphs/GlyphToken.h"

#include <string_view>
#include <vector>

namespace zorvi {

// Reads the compact path data of the indicator's small symbols ("M12 4 2.8
// 19.5h18.4z"): commands M, L, H, V, C, A and Z, upper case absolute and lower
// case relative, numbers after a command repeating it. Any input ends in a
// path: every step uses up at least one token, nothing past the last token is
// read, and what cannot be drawn is skipped and reported.
namespace GlyphPathParser {

// Letters are commands; a number is an optional sign, then digits and at most
// one "."; spaces, commas and any other character separate tokens. Walks
// grapheme clusters, so a letter with a combining mark is one command.
std::vector<GlyphToken> tokens(std::string_view pathData);

// The value of a number token; 0 when it is no decimal number ("-", ".") or
// too large to hold.
double number(std::string_view token);

GlyphPathParse parse(std::string_view pathData);

} // namespace GlyphPathParser

} // namespace zorvi
