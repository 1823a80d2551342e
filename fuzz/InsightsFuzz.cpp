#include "History/HistoryEntry.h"
#include "Insights/CivilDay.h"
#include "Insights/InsightsCopy.h"
#include "Insights/InsightsModel.h"
#include "Insights/InsightsResponse.h"
#include "Support/JsonRead.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

namespace {

using namespace zorvi;

constexpr std::array<const char*, 4> fuzzZones {"UTC", "Asia/Riyadh", "America/Santiago", "Pacific/Kiritimati"};

} // namespace

// The insights record from the service, and the page's figures built from it.
// The first byte picks the time zone and the moment, the rest is the body.
// The record may be refused only with JsonDecodeError; whatever it accepts must
// write a form it reads back as the same record, and the figures must be
// built without failing, with every day the map and the streak name a real day.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    InsightsResponse record;
    try {
        record = JsonRead::decode(body, InsightsResponse::fromJson);
    } catch (const JsonDecodeError&) {
        return 0;
    }
    if (InsightsResponse::fromJson(record.toJson()) != record)
        __builtin_trap();

    const TimePoint now = fromUnixSeconds(1'700'000'000.0 + (data[0] >> 2) * 86'400.0 * 97);
    const InsightsModel model = InsightsModel::make(
        record, {}, now, fuzzZones[data[0] % fuzzZones.size()], std::nullopt, std::nullopt, std::nullopt, "ar");
    if (model.heatmap.size() != InsightsModel::heatmapWeeks || model.kinds.size() != 6 || model.streak < 0
        || model.streak > std::max<std::int64_t>(record.streak.current, 371))
        __builtin_trap();
    for (const auto& day : record.heatmap) {
        // A day string either names the day it reads as, or is left out.
        if (CivilDay::isDay(day.day) && CivilDay::text(*CivilDay::number(day.day)) != day.day)
            __builtin_trap();
        if (CivilDay::date(day.day) && !CivilDay::add(day.day, 0))
            __builtin_trap();
    }
    if (model.topPercent)
        InsightsCopy::top(*model.topPercent, true);
    InsightsCopy::monthChip(model.thisMonth, true);
    InsightsCopy::longest(model.longest, true);
    return 0;
}
