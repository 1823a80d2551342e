#pragma once

#include "ShortcutDisplay/ShortcutListItem.h"

#include <string>
#include <vector>

namespace zorvi {

// One read-only row: the key caps of each chord shown.
struct ShortcutListRow {
    ShortcutListItem item;
    std::vector<std::vector<std::string>> combos {};

    bool operator==(const ShortcutListRow&) const = default;
};

} // namespace zorvi
