#pragma once

#include "Interface/Lang.h"
#include "ShortcutDisplay/ShortcutPanelRow.h"
#include "Shortcuts/KeyboardInfo.h"
#include "Shortcuts/ShortcutSet.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// The model behind the keyboard-shortcuts panel: editable rows, and what a
// recorded chord, a removal or the alternative preset does to the set.
namespace ShortcutPanel {

enum class AlternativeKeys { off, on };

struct Applied {
    ShortcutSet set;
    // A refusal leaves `set` as it was.
    std::optional<ShortcutError> error {};

    bool operator==(const Applied&) const = default;
};

std::vector<ShortcutPanelRow> rows(
    const ShortcutSet& set, const std::vector<ShortcutPanelTransform>& transforms, Lang lang);
std::vector<std::string> pressedCaps(const KeyChord& chord, Lang lang);
// Whether the set is the alternative preset, whatever its custom transforms.
bool alternativeOn(const ShortcutSet& set, FnKey fnKey);
// The alternative preset or the defaults, keeping the custom transforms that still fit.
ShortcutSet alternative(AlternativeKeys keys, const ShortcutSet& from, FnKey fnKey);
Applied apply(const KeyChord& chord, const ShortcutRowTarget& target, const std::optional<KeyChord>& replacing,
    const ShortcutSet& set);
ShortcutSet remove(const KeyChord& chord, const ShortcutRowTarget& target, const ShortcutSet& set);

} // namespace ShortcutPanel

} // namespace zorvi
