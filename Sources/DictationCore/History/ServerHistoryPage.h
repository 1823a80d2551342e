#pragma once

#include "History/ServerHistoryRow.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// One page of the service's history rows, newest first.
struct ServerHistoryPage {
    // A row the page left out, and why.
    struct SkippedRow {
        // Empty when the row has no id to name it by.
        std::string id {};
        std::string problem {};

        bool operator==(const SkippedRow&) const = default;
    };

    std::vector<ServerHistoryRow> rows {};
    // The cursor of the following page.
    std::optional<std::string> next {};
    // The rows left out; the caller logs them.
    std::vector<SkippedRow> skipped {};

    // "rows" is required; a row that cannot be read (no id, a creation date
    // that is missing, malformed or beyond what the clock can hold) is only
    // skipped: a page that failed for one row would fail at every retry and
    // hide every other row. "next" is optional but must be a string when
    // present. Throws JsonDecodeError.
    static ServerHistoryPage fromJson(const Json& value);

    bool operator==(const ServerHistoryPage&) const = default;
};

} // namespace zorvi
