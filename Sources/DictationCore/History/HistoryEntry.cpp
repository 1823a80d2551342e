#include "History/HistoryEntry.h"

#include "Support/JsonRead.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

constexpr std::int64_t nanosecondsPerMillisecond = 1'000'000;
// The widest millisecond count whose nanoseconds still fit a TimePoint.
constexpr double largestMilliseconds = 9'223'372'036'853.0;

// Whole milliseconds and the nanoseconds beyond them are kept apart so that a
// date on a whole millisecond survives the trip through a double exactly.
double millisecondsSince1970(TimePoint time)
{
    const std::int64_t nanoseconds
        = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    std::int64_t whole = nanoseconds / nanosecondsPerMillisecond;
    std::int64_t rest = nanoseconds % nanosecondsPerMillisecond;
    if (rest < 0) {
        --whole;
        rest += nanosecondsPerMillisecond;
    }
    return static_cast<double>(whole) + static_cast<double>(rest) / nanosecondsPerMillisecond;
}

TimePoint asMillisecondsSince1970(const Json& value)
{
    if (!value.is_number())
        throw JsonDecodeError({}, "expected a number of milliseconds");
    const double milliseconds = value.get<double>();
    if (!std::isfinite(milliseconds) || std::fabs(milliseconds) > largestMilliseconds)
        throw JsonDecodeError({}, "date out of range");
    const double whole = std::floor(milliseconds);
    const auto nanoseconds = static_cast<std::int64_t>(whole) * nanosecondsPerMillisecond
        + std::llround((milliseconds - whole) * nanosecondsPerMillisecond);
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::nanoseconds(nanoseconds)));
}

HistoryStatus asStatus(const Json& value)
{
    auto status = fromRaw<HistoryStatus>(JsonRead::asString(value));
    if (!status)
        throw JsonDecodeError({}, "unknown status");
    return *status;
}

template <typename T> void putOptional(Json& object, const char* key, const std::optional<T>& value)
{
    if (value)
        object[key] = *value;
}

} // namespace

bool HistoryEntry::hasAAC() const
{
    return audioFile && audioFile->ends_with(".m4a");
}

const std::string& HistoryEntry::pasted() const
{
    return transformOutput && !transformOutput->empty() ? *transformOutput : final;
}

std::string HistoryEntry::encode() const
{
    // Json keeps its members in a sorted map, so the keys come out in order.
    Json object = Json::object();
    object["id"] = id;
    object["createdAt"] = millisecondsSince1970(createdAt);
    putOptional(object, "appName", appName);
    putOptional(object, "appCategory", appCategory);
    putOptional(object, "siteHost", siteHost);
    object["raw"] = raw;
    object["cleaned"] = cleaned;
    object["final"] = final;
    putOptional(object, "transformOutput", transformOutput);
    putOptional(object, "tone", tone);
    putOptional(object, "cleanupLevel", cleanupLevel);
    object["words"] = words;
    object["durationMs"] = durationMs;
    putOptional(object, "speechMs", speechMs);
    object["status"] = toRaw(status);
    object["aiEditUndone"] = aiEditUndone;
    putOptional(object, "audioFile", audioFile);
    putOptional(object, "serverId", serverId);
    object["needsUpload"] = needsUpload;
    return dumpJson(object);
}

HistoryEntry HistoryEntry::decode(std::string_view json)
{
    using namespace JsonRead;
    const Json value = parse(json);
    return HistoryEntry {
        .id = required(value, "id", asString),
        .createdAt = required(value, "createdAt", asMillisecondsSince1970),
        .appName = optional(value, "appName", asString),
        .appCategory = optional(value, "appCategory", asString),
        .siteHost = optional(value, "siteHost", asString),
        .raw = required(value, "raw", asString),
        .cleaned = required(value, "cleaned", asString),
        .final = required(value, "final", asString),
        .transformOutput = optional(value, "transformOutput", asString),
        .tone = optional(value, "tone", asString),
        .cleanupLevel = optional(value, "cleanupLevel", asString),
        .words = required(value, "words", asInteger),
        .durationMs = required(value, "durationMs", asInteger),
        .speechMs = optional(value, "speechMs", asInteger),
        .status = required(value, "status", asStatus),
        .aiEditUndone = required(value, "aiEditUndone", asBool),
        .audioFile = optional(value, "audioFile", asString),
        .serverId = optional(value, "serverId", asString),
        .needsUpload = required(value, "needsUpload", asBool),
    };
}

} // namespace zorvi
