#pragma once

#include <string>
#include <string_view>

namespace zorvi {

// Reads what naming a window needs from a desktop file's text.
namespace DesktopEntryText {

// StartupWMClass of the [Desktop Entry] group, trimmed; empty when it has none.
std::string startupClass(std::string_view contents);

} // namespace DesktopEntryText

} // namespace zorvi
