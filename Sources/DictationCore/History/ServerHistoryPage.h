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

    // "rows" is required and one bad row fails the page; "next" is optional
    // but must be a string when present. Throws JsonDecodeError.
    static ServerHistoryPage fromJson(const Json& value);

    bool operator==(const ServerHistoryPage&) const = default;
};

} // namespace zorvi
