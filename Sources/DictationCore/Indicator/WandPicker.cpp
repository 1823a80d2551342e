/*
 * Builds the picker's rows, with the first row selected when no listed transform is.
 */
#include "Indicator/WandPicker.h"

#include <algorithm>

namespace zorvi {

WandPicker::WandPicker(
    const std::vector<std::pair<std::string, std::string>>& transforms, const std::optional<std::string>& selected)
{
    // With "a" and "b" listed, a selected "x" gives false, so the none row is marked.
    const bool listed = selected
        && std::ranges::any_of(transforms, [&](const auto& transform) { return transform.first == *selected; });
    rows.push_back({std::nullopt, std::nullopt, !listed});
    for (const auto& [id, name] : transforms)
        rows.push_back({id, name, listed && id == *selected});
}

} // namespace zorvi
