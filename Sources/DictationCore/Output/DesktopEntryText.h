#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// Reads keys of a desktop file's text.
namespace DesktopEntryText {

// The value of `key` in the [Desktop Entry] group, trimmed; none when the group
// lacks it. Localised forms ("Name[ar]") are other keys.
std::optional<std::string> value(std::string_view contents, std::string_view key);

// StartupWMClass of the [Desktop Entry] group, trimmed; empty when it has none.
std::string startupClass(std::string_view contents);

// Whether the entry says Hidden=true, which makes it count as deleted.
bool hidden(std::string_view contents);

// Whether the entry is an application that a user would pick from a list of
// the installed ones: of type Application, with a name, and neither hidden
// nor marked NoDisplay (helpers, handlers and settings modules are).
bool listsApplication(std::string_view contents);

} // namespace DesktopEntryText

} // namespace zorvi
