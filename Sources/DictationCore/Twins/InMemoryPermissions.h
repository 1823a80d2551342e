#pragma once

#include "Settings/PermissionProbePort.h"

#include <set>

namespace zorvi {

// Permissions granted by the test.
class InMemoryPermissions final : public PermissionProbePort {
public:
    bool granted(Permission permission) const override { return grantedNow.contains(permission); }
    bool fieldsReadable() const override { return readable; }
    bool allowFieldReading() override
    {
        ++readingAllowed;
        readable = readable || canAllowReading;
        return readable;
    }

    std::set<Permission> grantedNow;
    bool readable {false};
    // Whether the desktop lets the switch be turned on.
    bool canAllowReading {true};
    int readingAllowed {0};
};

} // namespace zorvi
