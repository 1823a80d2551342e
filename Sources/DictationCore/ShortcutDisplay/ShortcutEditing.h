#pragma once

#include "ShortcutDisplay/ShortcutRowTarget.h"
#include "Shortcuts/KeyChord.h"
#include "Shortcuts/ShortcutError.h"

#include <optional>

namespace zorvi {

// A chord being recorded for a panel row.
struct ShortcutEditing {
    ShortcutRowTarget target;
    // The chord the recorded one replaces; none when it is added.
    std::optional<KeyChord> replacing {};
    // Why the last pressed chord was refused, and that chord.
    std::optional<ShortcutError> error {};
    std::optional<KeyChord> pressed {};

    bool operator==(const ShortcutEditing&) const = default;
};

} // namespace zorvi
