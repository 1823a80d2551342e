#pragma once

#include <cstddef>
#include <string_view>

namespace zorvi {

// Copying and writing parsed JSON recurse once per level of nesting, so
// untrusted text is measured before it is parsed.
namespace JsonDepth {

// Whether arrays and objects in the text nest deeper than `maxDepth`; brackets
// inside strings do not count, and malformed text is left to the parser.
bool exceeds(std::string_view text, std::size_t maxDepth);

} // namespace JsonDepth

} // namespace zorvi
