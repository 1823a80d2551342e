#pragma once

#include "Shortcuts/ShortcutAction.h"
#include "Shortcuts/ShortcutPhase.h"
#include "Support/Clock.h"

#include <optional>
#include <string>

namespace zorvi {

// One action going down or up, as the matcher reports it.
struct ShortcutHit {
    ShortcutAction action {ShortcutAction::pushToTalk};
    ShortcutPhase phase {ShortcutPhase::down};
    // Set only for customTransform hits.
    std::optional<std::string> customTransformId {};
    // Releases only: how long the action was held, by the source's own stamps
    // of its press and release; none where the source has no stamps.
    std::optional<Seconds> heldFor {};

    bool operator==(const ShortcutHit&) const = default;
};

} // namespace zorvi
