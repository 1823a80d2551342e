#pragma once

#include "Notices/Notice.h"
#include "Notices/NoticePolicy.h"

namespace zorvi {

// The notice queue as callers reach it.
class NoticePort {
public:
    virtual ~NoticePort() = default;

    // True when the notice is shown now or waits in line under the policy's caps.
    virtual bool offer(const Notice& notice, const NoticePolicy& policy) = 0;
    // Takes back a notice equal to the given one; by default nothing happens.
    virtual void withdraw(const Notice& notice) { static_cast<void>(notice); }
};

} // namespace zorvi
