#pragma once

#include "Output/AppContext.h"

#include <string>

namespace zorvi {

// Watches the focused field for the user's own corrections of inserted text.
class CorrectionWatchPort {
public:
    virtual ~CorrectionWatchPort() = default;

    virtual void watch(const std::string& inserted, const AppContext& context) = 0;
    virtual void stopWatching() = 0;
};

} // namespace zorvi
