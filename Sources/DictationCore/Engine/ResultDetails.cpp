/*
 * Accepts a history id of 1 to 64 characters made of ASCII letters, digits and hyphens.
 */
#include "Engine/ResultDetails.h"

#include <algorithm>

namespace zorvi {

bool ResultDetails::isHistoryId(std::string_view text)
{
    if (text.empty() || text.size() > 64)
        return false;
    // Spelled-out ranges keep the test independent of the locale, and the bytes of non-ASCII
    // characters fail it.
    return std::ranges::all_of(text,
        [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

} // namespace zorvi
