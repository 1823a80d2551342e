#pragma once

#include "Notices/NoticePort.h"

namespace zorvi {

// A notice port that can say beforehand whether an offer would be accepted.
class NoticeAllowing : public NoticePort {
public:
    // Whether an offer made now would be accepted and kept; changes nothing.
    virtual bool allows(const Notice& notice, const NoticePolicy& policy) = 0;
};

} // namespace zorvi
