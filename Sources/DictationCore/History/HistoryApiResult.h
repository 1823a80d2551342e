#pragma once

#include <optional>
#include <string_view>

namespace zorvi {

// How the service answered a history call.
enum class HistoryApiResult {
    ok,
    // Cloud storage is off for the account: stop sending uploads and patches.
    cloudStorageOff,
    // Refused for good: drop the request.
    rejected,
    // No usable answer (no connection, time-out, server error, signed out): try again later.
    failed,
};

// The class of an answer; `code` is the error code of its error body, when it has one.
HistoryApiResult historyApiResult(int status, std::optional<std::string_view> code);

} // namespace zorvi
