#pragma once

#include "Transform/RewriteOutcome.h"
#include "Transform/RewriteRequest.h"

#include <functional>

namespace zorvi {

// Rewrites of a text by the service.
class RewritePort {
public:
    virtual ~RewritePort() = default;

    // `completion` runs exactly once, on the main thread.
    virtual void rewrite(const RewriteRequest& request, std::function<void(RewriteOutcome)> completion) = 0;
};

} // namespace zorvi
