#pragma once

#include <optional>
#include <string>

namespace zorvi {

// A deletion of the service's copy that the service has not confirmed yet;
// without a server id, the deletion of every copy of the account.
struct HistoryTombstone {
    std::optional<std::string> serverId {};

    bool operator==(const HistoryTombstone&) const = default;
};

} // namespace zorvi
