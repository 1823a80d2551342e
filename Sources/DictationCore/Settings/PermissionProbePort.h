#pragma once

#include "Settings/Permission.h"

namespace zorvi {

// Asks the desktop, without prompting the user, whether a permission is
// granted now. Answers are never cached: the general page asks again on each
// permission tick. Main thread.
class PermissionProbePort {
public:
    virtual ~PermissionProbePort() = default;

    virtual bool granted(Permission permission) const = 0;
};

} // namespace zorvi
