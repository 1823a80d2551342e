#pragma once

#include "Shortcuts/ShortcutAction.h"

#include <optional>
#include <string>

namespace zorvi {

// What an edit applies to; a transform id, when present, takes precedence.
struct ShortcutTarget {
    std::optional<ShortcutAction> action {};
    std::optional<std::string> customTransformId {};

    bool operator==(const ShortcutTarget&) const = default;
};

} // namespace zorvi
