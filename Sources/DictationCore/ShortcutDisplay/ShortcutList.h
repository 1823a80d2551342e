#pragma once

#include "Interface/Lang.h"
#include "ShortcutDisplay/ShortcutListRow.h"
#include "Shortcuts/KeyCode.h"
#include "Shortcuts/Modifier.h"
#include "Shortcuts/ShortcutActions.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zorvi {

struct KeyChord;
struct ShortcutSet;
class TalkKey;

// The read-only list of shortcuts on the general page, and the texts that
// mention the talk key elsewhere.
namespace ShortcutList {

inline constexpr auto& transformActions = ShortcutActions::transforms;
// The main keyboard's digits 1 to 5, slot for slot with transformActions.
inline constexpr std::array<int, 5> digitKeyCodes {
    KeyCode::digit1, KeyCode::digit2, KeyCode::digit3, KeyCode::digit4, KeyCode::digit5};

std::vector<ShortcutListRow> rows(const ShortcutSet& set, Lang lang);
// The chord's caps; in Arabic with the side in Arabic and each cap kept left to right.
std::vector<std::string> caps(const KeyChord& chord, Lang lang);
std::vector<std::string> convertedCaps(const std::vector<std::string>& caps, Lang lang);
std::string title(const ShortcutListItem& item, Lang lang);
// "Hold Right Alt and talk"; empty without a talk key.
std::string holdHint(const TalkKey& talk, Lang lang);
std::string firstDayLine(const TalkKey& talk, Lang lang);
bool usesFn(const ShortcutSet& set);
// The modifiers that transforms 1–5 share when each has exactly one chord on
// its own digit; nothing otherwise, or when they share no modifier.
std::optional<std::set<Modifier>> sharedTransformModifiers(const ShortcutSet& set);
// The caps of the shared transforms row: the modifiers, then "1…5".
std::vector<std::string> sharedTransformCaps(const std::set<Modifier>& modifiers, Lang lang);
// The talk chord's caps that open the hands-free row, when the talk key is one modifier alone.
std::optional<std::vector<std::string>> talkComboForHandsFree(const ShortcutSet& set, Lang lang);

} // namespace ShortcutList

} // namespace zorvi
