#pragma once

#include "History/HistoryEntry.h"
#include "Output/AppContext.h"

namespace zorvi {

namespace HistoryRetry {

// The application an entry dictated again is credited to: the one it first went to.
inline AppContext context(const HistoryEntry& entry)
{
    return AppContext {.appId = entry.appName.value_or(""), .site = entry.siteHost};
}

} // namespace HistoryRetry

} // namespace zorvi
