/*
 * Offers the words certificate once the lifetime count is known and has reached the minimum,
 * exactly 1,000 included.
 */
#include "ShareCards/LinkedInRow.h"

namespace zorvi::LinkedInRow {

std::optional<LinkedInVariant> variant(std::optional<std::int64_t> lifetimeWords)
{
    if (!lifetimeWords || *lifetimeWords < minimumLifetimeWords)
        return std::nullopt;
    return LinkedInVariant {LinkedInWords {*lifetimeWords}};
}

} // namespace zorvi::LinkedInRow
