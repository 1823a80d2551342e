#include "History/HistoryEntry.h"
#include "History/PackedHistoryEntry.h"
#include "History/PlainStoredEntry.h"
#include "Support/JsonRead.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

namespace {

using namespace zorvi;

// The entry read the plain way, from the parsed document with the JsonRead
// readers: the decoder reads the text directly and must agree with it on
// every input, on the entry it gives and on the error it reports.
TimePoint fuzzReferenceDate(const Json& value)
{
    if (!value.is_number())
        throw JsonDecodeError({}, "expected a number of milliseconds");
    const double milliseconds = value.get<double>();
    if (!std::isfinite(milliseconds) || std::fabs(milliseconds) > 9'223'372'036'853.0)
        throw JsonDecodeError({}, "date out of range");
    const double whole = std::floor(milliseconds);
    const auto nanoseconds
        = static_cast<std::int64_t>(whole) * 1'000'000 + std::llround((milliseconds - whole) * 1'000'000);
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::nanoseconds(nanoseconds)));
}

HistoryStatus fuzzReferenceStatus(const Json& value)
{
    auto status = fromRaw<HistoryStatus>(JsonRead::asString(value));
    if (!status)
        throw JsonDecodeError({}, "unknown status");
    return *status;
}

HistoryEntry fuzzReferenceDecode(std::string_view json)
{
    using namespace JsonRead;
    const Json value = parse(json);
    return HistoryEntry {
        .id = required(value, "id", asString),
        .createdAt = required(value, "createdAt", fuzzReferenceDate),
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
        .status = required(value, "status", fuzzReferenceStatus),
        .aiEditUndone = required(value, "aiEditUndone", asBool),
        .audioFile = optional(value, "audioFile", asString),
        .serverId = optional(value, "serverId", asString),
        .needsUpload = required(value, "needsUpload", asBool),
    };
}

struct FuzzOutcome {
    std::optional<HistoryEntry> entry;
    std::string error;
};

template <typename Decode> FuzzOutcome fuzzOutcome(Decode&& decode)
{
    try {
        return {decode(), {}};
    } catch (const JsonDecodeError& error) {
        return {std::nullopt, error.path() + " | " + error.problem()};
    }
}

} // namespace

// Entry files are read back from disk, where anything may have happened to
// them: decoding must refuse bad input with JsonDecodeError and nothing else,
// and whatever it accepts must encode to a form it accepts again. The plain
// form's own reader, which decoding tries first, must give the parser's entry
// whenever it gives one, packed or not.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const FuzzOutcome decoded = fuzzOutcome([&] { return HistoryEntry::decode(text); });
    const FuzzOutcome reference = fuzzOutcome([&] { return fuzzReferenceDecode(text); });
    if (decoded.entry != reference.entry || decoded.error != reference.error)
        __builtin_trap();
    if (const auto plain = PlainStoredEntry::decode(text); plain && plain != reference.entry)
        __builtin_trap();
    // Opening a history packs the plain form's views straight away: the
    // packed entry must read back as the parser's.
    if (const auto view = PlainStoredEntry::read(text)) {
        std::string packed;
        PackedHistoryEntry::append(*view, packed);
        if (PackedHistoryEntry::unpack(packed) != reference.entry || PackedHistoryEntry::id(packed) != view->id)
            __builtin_trap();
    }
    if (decoded.entry) {
        const auto again = HistoryEntry::decode(decoded.entry->encode());
        if (again.id != decoded.entry->id || again.final != decoded.entry->final
            || again.status != decoded.entry->status)
            __builtin_trap();
    }
    return 0;
}
