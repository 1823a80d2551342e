#pragma once

#include "Interface/Lang.h"

#include <string>

namespace zorvi {

// The fixed texts around the shortcut list and the shortcuts panel.
namespace ShortcutListCopy {

std::string heading(Lang lang);
std::string notSet(Lang lang);
std::string reset(Lang lang);
std::string pressKeys(Lang lang);
// The button that applies the alternative key preset.
std::string alternativeKeys(Lang lang);
std::string fnHint(Lang lang);
// Shown with the alternative key preset, which another dictation app also uses.
std::string alternativeWarning(Lang lang);
// Where the desktop's shortcut service holds the keys: above the list, and in
// the rows of the actions it does not carry.
std::string desktopHolds(Lang lang);
std::string notHeardHere(Lang lang);

} // namespace ShortcutListCopy

} // namespace zorvi
