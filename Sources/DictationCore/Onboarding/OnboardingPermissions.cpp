/*
 * The permission step is shown exactly when Continue would start out disabled, because both
 * answers come from one test of the awaited rows.
 */
#include "Onboarding/OnboardingPermissions.h"

#include "Onboarding/PermissionSetup.h"
#include "Settings/PermissionProbePort.h"

#include <algorithm>

namespace zorvi::OnboardingPermissions {

std::vector<Permission> awaited()
{
    return {Permission::accessibility, Permission::inputMonitoring};
}

// Judged through PermissionSetup::granted, so accessibility also needs readable fields, not just
// the probe's grant.
bool canContinue(const PermissionProbePort& probe)
{
    const std::vector<Permission> rows = awaited();
    // In display order, stopping at the first that is missing.
    return std::all_of(
        rows.begin(), rows.end(), [&](Permission permission) { return PermissionSetup::granted(probe, permission); });
}

bool hasPermissionsStep(const PermissionProbePort& probe)
{
    return !canContinue(probe);
}

} // namespace zorvi::OnboardingPermissions
