/*
 * Reads one history row from the service's JSON and turns it into a local entry. In `fromJson`,
 * "id" and "createdAt" go through `required` and can make the row fail, while the other keys go
 * through `lenient` with a fallback. `entry` then copies the row's members without reading any
 * JSON.
 */
#include "History/ServerHistoryRow.h"

#include "Support/IsoDate.h"
#include "Support/JsonRead.h"

#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

// Falls back to absent rather than to an empty text, so that `entry` passes on a missing tone or
// app name as missing.
std::optional<std::string> optionalString(const Json& object, std::string_view key)
{
    return JsonRead::lenient<std::optional<std::string>>(
        object, key, std::nullopt, [](const Json& value) { return JsonRead::asString(value); });
}

// For the texts that have no absent state in the row.
std::string stringOrEmpty(const Json& object, std::string_view key)
{
    return JsonRead::lenient<std::string>(object, key, {}, JsonRead::asString);
}

} // namespace

ServerHistoryRow ServerHistoryRow::fromJson(const Json& value)
{
    using namespace JsonRead;
    ServerHistoryRow row;
    row.id = required(value, "id", asString);
    // A creation instant the clock cannot hold is no real one: the row is refused.
    row.createdAt = required(value, "createdAt", [](const Json& field) { return IsoDate::read(field); });
    row.deviceId = optionalString(value, "deviceId");
    row.appCategory = optionalString(value, "appCategory");
    row.appName = optionalString(value, "appName");
    row.siteHost = optionalString(value, "siteHost");
    row.raw = stringOrEmpty(value, "raw");
    row.cleaned = stringOrEmpty(value, "cleaned");
    row.final = stringOrEmpty(value, "final");
    row.tone = optionalString(value, "tone");
    row.cleanupLevel = optionalString(value, "cleanupLevel");
    row.words = lenient<std::int64_t>(value, "words", 0, asInteger);
    row.durationMs = lenient<std::int64_t>(value, "durationMs", 0, asInteger);
    row.speechMs = lenient<std::optional<std::int64_t>>(
        value, "speechMs", std::nullopt, [](const Json& field) { return asInteger(field); });
    // Only the type counts, so an empty string is a recording too.
    row.hasAudio = lenient<bool>(value, "audioKey", false, [](const Json& field) { return field.is_string(); });
    // `audioAvailable` takes an absent expiry as no expiry, so an unreadable one leaves the
    // recording available.
    row.audioExpiresAt
        = lenient<std::optional<TimePoint>>(value, "audioExpiresAt", std::nullopt, [](const Json& field) {
              // A far-off expiry stays far off: the recording must not count as expired.
              return IsoDate::read(field, IsoDate::OutOfRange::clamp);
          });
    return row;
}

// The service's id becomes both `id` and `serverId`. The device and the audio members are not
// carried over, and members not named here, such as `audioFile` and `needsUpload`, keep the
// defaults of HistoryEntry.
HistoryEntry ServerHistoryRow::entry() const
{
    return HistoryEntry {
        .id = id,
        .createdAt = createdAt,
        .appName = appName,
        .appCategory = appCategory,
        .siteHost = siteHost,
        .raw = raw,
        .cleaned = cleaned,
        .final = final,
        .tone = tone,
        .cleanupLevel = cleanupLevel,
        .words = words,
        .durationMs = durationMs,
        .speechMs = speechMs,
        .status = HistoryStatus::done,
        .serverId = id,
    };
}

} // namespace zorvi
