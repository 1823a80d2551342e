#pragma once

namespace zorvi {

// What one input event did to its key or button. Only keys repeat.
enum class KeyChange { press, release, repeat };

} // namespace zorvi
