/*
 * Measures bracket depth in one pass over the raw text, with no recursion and no allocation,
 * stopping at the first bracket beyond the limit.
 */
#include "Support/JsonDepth.h"

namespace zorvi::JsonDepth {

bool exceeds(std::string_view text, std::size_t maxDepth)
{
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char character : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (character == '\\')
                escaped = true;
            else if (character == '"')
                inString = false;
            continue;
        }
        if (character == '"') {
            inString = true;
        } else if (character == '[' || character == '{') {
            if (++depth > maxDepth)
                return true;
        } else if ((character == ']' || character == '}') && depth > 0) {
            // Guarded above, since an unmatched closing bracket would wrap the unsigned count.
            --depth;
        }
    }
    return false;
}

} // namespace zorvi::JsonDepth
