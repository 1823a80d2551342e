#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// The desktop's launch-at-login entry ("zorvi.desktop" in the autostart
// folder): present means on, unless it says Hidden=true.
namespace AutostartEntry {

inline constexpr std::string_view fileName = "zorvi.desktop";

// The entry that starts `executable` at login, quoted as the desktop-entry
// rules ask when the path holds a space or a reserved character.
std::string contents(std::string_view executable);
// None = no file.
bool isEnabled(const std::optional<std::string>& fileContents);

} // namespace AutostartEntry

} // namespace zorvi
