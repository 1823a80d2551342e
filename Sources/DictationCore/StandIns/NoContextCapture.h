#pragma once

#include "Output/ContextCapturePort.h"

namespace zorvi {

// Reads no text around the cursor. The default wherever none is given.
class NoContextCapture final : public ContextCapturePort {
public:
    std::shared_ptr<PendingContext> begin() override { return nullptr; }
};

} // namespace zorvi
