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

    // The application and window in front as `stillShows` compares them,
    // with what the look could tell; no site is searched for.
    virtual AppContext currentApplication() { return current(); }

    // Whether text aimed at `target` may go to what is frontmost now: the
    // same window where both looks name one, else the same application.
    // Another window or tab of the same application is not the target. A
    // look that went unanswered tells nothing; one that named nobody is an
    // answer, so that a named application at one end and none at the other
    // is a switch. Where neither end names one, nothing tells them apart.
    bool stillShows(const AppContext& target)
    {
        if (target.look == AppContext::Look::untold)
            return true;
        const AppContext now = currentApplication();
        if (now.look == AppContext::Look::untold)
            return true;
        if (target.windowId && now.windowId)
            return *now.windowId == *target.windowId;
        return now.appId == target.appId;
    }
};

} // namespace zorvi
