#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// Extra facts of one result, kept with the history entry.
struct ResultDetails {
    std::optional<std::string> raw {};
    std::optional<std::string> category {};
    std::optional<std::string> tone {};
    std::optional<std::string> cleanupLevel {};
    std::optional<std::string> historyId {};

    static const ResultDetails none;

    // The same rule as `HistoryQuery::isSafeId`.
    static bool isHistoryId(std::string_view text);

    bool operator==(const ResultDetails&) const = default;
};

inline const ResultDetails ResultDetails::none {};

} // namespace zorvi
