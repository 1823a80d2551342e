#pragma once

#include "Interface/Lang.h"
#include "ShortcutDisplay/ShortcutPanelRow.h"
#include "Shortcuts/DesktopKeys.h"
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

// `desktop`: the keys the desktop's shortcut service holds while it is the
// running key source (as `TalkKey::of` takes them). It hears only the actions
// it carries, by the keys the user gave them in the desktop's settings: the
// rows then show those keys, or say whose they are, and the other actions
// say that nothing hears them; no row can be edited.
std::vector<ShortcutPanelRow> rows(const ShortcutSet& set, const std::vector<ShortcutPanelTransform>& transforms,
    Lang lang, const std::optional<DesktopKeys>& desktop = std::nullopt);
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
