/*
 * Splits the given transforms between visible chips and the menu, behind a leading as-spoken chip.
 */
#include "ResultChips/ResultChips.h"

#include <algorithm>

namespace zorvi::ResultChips {

ResultChipRow row(const std::vector<std::string>& transformIds)
{
    ResultChipRow result {{ResultChip::asSpoken()}, {}};
    // Six identifiers give four chips and two menu entries.
    const std::size_t split = std::min(shown, transformIds.size());
    for (std::size_t index = 0; index < transformIds.size(); ++index)
        (index < split ? result.chips : result.more).push_back(ResultChip::transform(transformIds[index]));
    return result;
}

} // namespace zorvi::ResultChips
