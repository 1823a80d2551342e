#pragma once

namespace zorvi {

// Whether a keyboard with a globe (fn) key is attached.
enum class FnKey { absent, present };

namespace KeyboardInfo {

// Keyboards handle fn in their own firmware and Linux input devices do not
// report it as a key, so no keyboard counts as having one.
constexpr FnKey hasFnKey()
{
    return FnKey::absent;
}

} // namespace KeyboardInfo

} // namespace zorvi
