#pragma once

#include "Transform/TransformOutcome.h"
#include "Transform/TransformRequest.h"

#include <functional>

namespace zorvi {

// The transform service.
class TransformPort {
public:
    virtual ~TransformPort() = default;

    // `completion` runs exactly once, on the main thread.
    virtual void transform(const TransformRequest& request, std::function<void(TransformOutcome)> completion) = 0;
};

} // namespace zorvi
