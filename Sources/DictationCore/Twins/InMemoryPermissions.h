#pragma once

#include "Settings/PermissionProbePort.h"

#include <set>

namespace zorvi {

// Permissions granted by the test.
class InMemoryPermissions final : public PermissionProbePort {
public:
    bool granted(Permission permission) const override { return grantedNow.contains(permission); }

    std::set<Permission> grantedNow;
};

} // namespace zorvi
