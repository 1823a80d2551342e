#pragma once

#include "Interface/Lang.h"

#include <string>

namespace zorvi {

struct KeyChord;
struct ShortcutSet;

// A chord named the way a sentence mentions it: "Right Alt", "Ctrl + Alt + 1".
namespace ShortcutLabel {

std::string spoken(const KeyChord& chord, Lang lang);
// The spoken name of the first push-to-talk chord; empty without one.
std::string talk(const ShortcutSet& set, Lang lang);

} // namespace ShortcutLabel

} // namespace zorvi
