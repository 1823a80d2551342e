#pragma once

#include "Notices/NoticeKindCounter.h"
#include "Support/Json.h"

#include <map>
#include <optional>
#include <string>

namespace zorvi {

// The show counters of every kind of notice, keyed by kind name.
struct NoticeCounters {
    std::map<std::string, NoticeKindCounter> kinds {};

    // {"kinds": {kind: {"total": integer, "shows": [numbers]}}}
    Json toJson() const;
    // Every key is required and typed: anything missing or mistyped gives
    // nothing. A negative total reads as 0 and non-finite shows are dropped.
    static std::optional<NoticeCounters> fromJson(const Json& value);

    bool operator==(const NoticeCounters&) const = default;
};

} // namespace zorvi
