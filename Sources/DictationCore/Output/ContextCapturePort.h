#pragma once

#include "Output/PendingContext.h"

#include <memory>

namespace zorvi {

// What a dictation asks of context capture: start one read of the focused field
// and answer at once with the pending result (one that yields nothing when
// context awareness is off or a read is still running).
class ContextCapturePort {
public:
    virtual ~ContextCapturePort() = default;
    virtual std::shared_ptr<PendingContext> begin() = 0;
};

} // namespace zorvi
