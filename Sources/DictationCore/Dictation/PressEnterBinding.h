#pragma once

#include "Shortcuts/KeyChord.h"
#include "Shortcuts/Modifier.h"

#include <set>

namespace zorvi {

// The press-Enter shortcut passes on the modifiers held beyond its own chord,
// so that holding Shift as well yields Shift-Return.
namespace PressEnterBinding {

// The held set without caps lock, without the chord's modifiers and, for each
// left-side modifier of the chord (which stands for either side), without its
// right-side twin.
std::set<Modifier> extraModifiers(const std::set<Modifier>& held, const KeyChord& chord);

} // namespace PressEnterBinding

} // namespace zorvi
