#pragma once

#include <array>

namespace zorvi {

// What the application needs the desktop to allow: a microphone to record,
// the accessibility bus to read and type into fields, and an input source for
// the global shortcuts.
enum class Permission { microphone, accessibility, inputMonitoring };

inline constexpr std::array allPermissions {
    Permission::microphone, Permission::accessibility, Permission::inputMonitoring};

} // namespace zorvi
