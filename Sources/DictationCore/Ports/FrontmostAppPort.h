#pragma once

#include "Output/AppContext.h"

#include <string>

namespace zorvi {

// The application the user works in.
class FrontmostAppPort {
public:
    virtual ~FrontmostAppPort() = default;

    virtual AppContext current() = 0;
    virtual std::string currentBundleId() { return current().bundleId; }
    // The real frontmost application even while the practice target stands in for it.
    virtual AppContext currentOutsidePractice() { return current(); }
};

} // namespace zorvi
