#pragma once

#include <string_view>

namespace zorvi {

class Defaults;

// How the key tap watches input: listening only, or also swallowing the keys
// that belong to a shortcut so the focused application never sees them.
enum class TapMode { listenOnly, active };

namespace TapModes {

inline constexpr std::string_view key = "keys.activeTap";

// The Boolean preference; absent (or not a Boolean) means listen-only.
TapMode stored(const Defaults& defaults);

} // namespace TapModes

} // namespace zorvi
