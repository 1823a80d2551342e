#pragma once

#include "Ports/DeliveredDictation.h"

namespace zorvi {

// Told of every dictation whose text was delivered, after it was saved: the
// insights follow the user's usage through it.
class UsagePort {
public:
    virtual ~UsagePort() = default;

    virtual void noteUsage(const DeliveredDictation& dictation) = 0;
};

} // namespace zorvi
