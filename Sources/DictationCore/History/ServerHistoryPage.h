#pragma once

#include "History/ServerHistoryRow.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// One page of the service's history rows, newest first.
struct ServerHistoryPage {
    std::vector<ServerHistoryRow> rows {};
    // The cursor of the following page.
    std::optional<std::string> next {};
    // The ids of rows left out because their "createdAt", a real date, lies
    // beyond what the clock can hold; the caller logs them.
    std::vector<std::string> skipped {};

    // "rows" is required and one bad row fails the page, except that a row
    // whose creation date the clock cannot hold is only skipped: a page that
    // failed for it would fail at every retry. "next" is optional but must be
    // a string when present. Throws JsonDecodeError.
    static ServerHistoryPage fromJson(const Json& value);

    bool operator==(const ServerHistoryPage&) const = default;
};

} // namespace zorvi
