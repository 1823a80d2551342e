#pragma once

#include "Shortcuts/ShortcutAction.h"
#include "Shortcuts/ShortcutPhase.h"

#include <optional>
#include <string>

namespace zorvi {

// One action going down or up, as the matcher reports it.
struct ShortcutHit {
    ShortcutAction action {ShortcutAction::pushToTalk};
    ShortcutPhase phase {ShortcutPhase::down};
    // Set only for customTransform hits.
    std::optional<std::string> customTransformId {};

    bool operator==(const ShortcutHit&) const = default;
};

} // namespace zorvi
