#pragma once

#include "Output/AppContext.h"

#include <optional>
#include <string>

namespace zorvi {

// The application the user works in.
class FrontmostAppPort {
public:
    virtual ~FrontmostAppPort() = default;

    virtual AppContext current() = 0;
    virtual std::string currentAppId() { return current().appId; }
    // The real frontmost application even while the practice target stands in for it.
    virtual AppContext currentOutsidePractice() { return current(); }
    // The focused window, when the reader can tell windows apart.
    virtual std::optional<std::string> currentWindowId() { return current().windowId; }

    // Whether text aimed at `target` may go to what is frontmost now: the same
    // application and, when both sides know it, the same window. Another
    // window or tab of the same application is not the target. A look that
    // named no application (a busy one missed its call, no window marked
    // active yet) tells nothing: only two named applications that differ
    // are a switch.
    bool stillShows(const AppContext& target)
    {
        if (target.appId.empty())
            return true;
        const std::string now = currentAppId();
        if (now.empty())
            return true;
        if (now != target.appId)
            return false;
        if (!target.windowId)
            return true;
        const std::optional<std::string> window = currentWindowId();
        return !window || *window == *target.windowId;
    }
};

} // namespace zorvi
