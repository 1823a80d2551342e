#pragma once

#include "Notices/NoticeKindCounter.h"
#include "Support/Json.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace zorvi {

// The show counters of every kind of notice, keyed by kind name.
struct NoticeCounters {
    // A stored total is held at this on reading: far past any cap, and far
    // enough from the end of the range that counting on never overflows.
    static constexpr std::int64_t maxTotal = 1'000'000'000;

    std::map<std::string, NoticeKindCounter> kinds {};

    // {"kinds": {kind: {"total": integer, "shows": [numbers]}}}
    Json toJson() const;
    // Every key is required and typed: anything missing or mistyped gives
    // nothing. A total reads as 0 to `maxTotal` and non-finite shows are dropped.
    static std::optional<NoticeCounters> fromJson(const Json& value);

    bool operator==(const NoticeCounters&) const = default;
};

} // namespace zorvi
