#pragma once

namespace zorvi {

// Whether a shortcut hit is its press or its release.
enum class ShortcutPhase { down, up };

} // namespace zorvi
