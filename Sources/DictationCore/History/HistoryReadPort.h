#pragma once

#include "History/HistoryApiResult.h"
#include "History/ServerHistoryPage.h"
#include "Support/Bytes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zorvi {

// The service's history reads. Every completion is called exactly once, on the main thread.
class HistoryReadPort {
public:
    virtual ~HistoryReadPort() = default;

    // The account's newest rows; the page comes only with `ok`.
    virtual void list(const std::string& deviceId, std::int64_t limit,
        std::function<void(HistoryApiResult, std::optional<ServerHistoryPage>)> completion)
        = 0;
    // The M4A audio of a service copy; the bytes come only with `ok`.
    virtual void audio(
        const std::string& serverId, std::function<void(HistoryApiResult, std::optional<Bytes>)> completion)
        = 0;
    // Flags a service copy for review.
    virtual void report(const std::string& serverId, std::function<void(HistoryApiResult)> completion) = 0;
};

} // namespace zorvi
