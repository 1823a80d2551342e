#pragma once

#include "Settings/Permission.h"

#include <vector>

namespace zorvi {

class PermissionProbePort;

// What the wizard's permission step waits for on this desktop. Nothing here is
// a grant the user is asked for: the probe reports whether the accessibility
// bus is enabled, whether the key tap can open its input source and whether a
// microphone source exists. A missing microphone is a device, not a refusal:
// the microphone check right after this step reports it and lets the user
// skip, so it never holds the user here.
namespace OnboardingPermissions {

// The rows whose absence keeps Continue disabled, in the order they are shown.
std::vector<Permission> awaited();
// Every awaited row is met now.
bool canContinue(const PermissionProbePort& probe);
// Whether this run shows the permission step at all: only when something it
// waits for is missing when the wizard is built or replayed.
bool hasPermissionsStep(const PermissionProbePort& probe);

} // namespace OnboardingPermissions

} // namespace zorvi
