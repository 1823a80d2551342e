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
    // Whether `granted` answers from what the desktop's own events have told
    // this process already, asking no service that could keep a key press
    // waiting: such an answer is never stale, and the caller may ask it at
    // every need instead of keeping it and asking again from time to time.
    virtual bool followsTheDesktop(Permission /*permission*/) const { return false; }

    // Whether other applications' fields can be read: the text around the
    // cursor for context, password fields, and whether a paste arrived.
    // Typing itself does not need it.
    virtual bool fieldsReadable() const = 0;
    // Lets fields be read from now on, for this session, as the user agreed
    // to; whether they can be read now.
    virtual bool allowFieldReading() = 0;
};

} // namespace zorvi
