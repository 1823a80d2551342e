#pragma once

namespace zorvi::app {

// Light or dark: which palette a window tree draws with.
enum class Appearance { light, dark };

} // namespace zorvi::app
