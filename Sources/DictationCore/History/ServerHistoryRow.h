#pragma once

#include "History/HistoryEntry.h"
#include "Support/Clock.h"
#include "Support/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorvi {

// One dictation as the service keeps it for the account, possibly made on another device.
struct ServerHistoryRow {
    std::string id {};
    TimePoint createdAt {};
    std::optional<std::string> deviceId {};
    std::optional<std::string> appCategory {};
    std::optional<std::string> appName {};
    std::optional<std::string> siteHost {};
    std::string raw {};
    std::string cleaned {};
    std::string final {};
    std::optional<std::string> tone {};
    std::optional<std::string> cleanupLevel {};
    std::int64_t words {0};
    std::int64_t durationMs {0};
    std::optional<std::int64_t> speechMs {};
    // The service holds a recording ("audioKey" is a string; its value is not kept).
    bool hasAudio {false};
    std::optional<TimePoint> audioExpiresAt {};

    // "id" and a parsable "createdAt" within the clock's range are required;
    // every other key falls back to its default when missing, null or of
    // another type, and an "audioExpiresAt" beyond the clock's range is held at
    // its end. Throws JsonDecodeError.
    static ServerHistoryRow fromJson(const Json& value);

    // The service holds audio that has not expired at `now`.
    bool audioAvailable(TimePoint now) const { return hasAudio && (!audioExpiresAt || *audioExpiresAt > now); }
    // The row as a delivered entry whose server copy is the row itself.
    HistoryEntry entry() const;

    bool operator==(const ServerHistoryRow&) const = default;
};

} // namespace zorvi
