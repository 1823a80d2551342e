#pragma once

#include <string_view>

namespace zorvi {

namespace HistoryQuery {

// Whether an identifier may become a file name or a path segment: 1 to 64
// characters, each an ASCII letter, an ASCII digit or "-".
bool isSafeId(std::string_view id);

} // namespace HistoryQuery

} // namespace zorvi
