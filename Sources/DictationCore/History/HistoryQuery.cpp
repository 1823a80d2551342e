#include "History/HistoryQuery.h"

namespace zorvi::HistoryQuery {

bool isSafeId(std::string_view id)
{
    // Only ASCII passes, so bytes and characters count alike.
    if (id.empty() || id.size() > 64)
        return false;
    for (char character : id) {
        bool allowed = (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z')
            || (character >= '0' && character <= '9') || character == '-';
        if (!allowed)
            return false;
    }
    return true;
}

} // namespace zorvi::HistoryQuery
