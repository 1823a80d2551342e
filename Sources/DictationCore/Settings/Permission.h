#pragma once

#include <array>

namespace zorvi {

// What the application needs the desktop to allow: a microphone to record,
// synthetic keys to type into other applications (the "accessibility"
// permission: on X11 the test extension of the display; reading their fields
// over the accessibility bus is a switch of its own, see
// `PermissionProbePort::fieldsReadable`), and an input source for the global
// shortcuts.
enum class Permission { microphone, accessibility, inputMonitoring };

inline constexpr std::array allPermissions {
    Permission::microphone, Permission::accessibility, Permission::inputMonitoring};

} // namespace zorvi
