#pragma once

#include "Settings/PermissionProbePort.h"

namespace zorvi {

// Without a way to ask the desktop nothing counts as granted, so the pages
// show every permission as missing rather than claim one.
class NoPermissionProbe final : public PermissionProbePort {
public:
    bool granted(Permission) const override { return false; }
    bool fieldsReadable() const override { return false; }
    bool allowFieldReading() override { return false; }
};

} // namespace zorvi
