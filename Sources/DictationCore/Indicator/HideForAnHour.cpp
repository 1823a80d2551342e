/*
 * Limits how often the undo notice is offered, and converts the hide state to and from JSON. Dates
 * travel as seconds since the reference date.
 */
#include "Indicator/HideForAnHour.h"

#include "Support/JsonRead.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

// Throws for a non-number or a number that gives no date. decode catches it and returns nothing,
// so a bad date also discards the stored count.
TimePoint asReferenceDate(const Json& value)
{
    if (!value.is_number())
        throw JsonDecodeError({}, "expected a number");
    const std::optional<TimePoint> date = fromSecondsSinceReferenceDate(value.get<double>());
    if (!date)
        throw JsonDecodeError({}, "expected a date");
    return *date;
}

} // namespace

bool HideForAnHour::offerUndoNotice()
{
    // The count stops at the limit, so a third call answers false and changes nothing.
    if (undoNoticesShown >= maxUndoNotices)
        return false;
    ++undoNoticesShown;
    return true;
}

std::optional<HideForAnHour> HideForAnHour::decode(const Bytes& data)
{
    const std::optional<Json> json = parseJson(textOf(data));
    if (!json)
        return std::nullopt;
    try {
        HideForAnHour result;
        result.hiddenUntil = JsonRead::optional(*json, "hiddenUntil", asReferenceDate);
        // A missing count reads as 0, a stored -1 becomes 0 and a stored 9 becomes 2.
        result.undoNoticesShown
            = std::clamp(JsonRead::optional(*json, "undoNoticesShown", JsonRead::asInteger).value_or(0),
                std::int64_t {0}, maxUndoNotices);
        return result;
    } catch (const JsonDecodeError&) {
        return std::nullopt;
    }
}

Bytes HideForAnHour::encoded() const
{
    Json json {{"undoNoticesShown", undoNoticesShown}};
    if (hiddenUntil)
        json["hiddenUntil"] = secondsSinceReferenceDate(*hiddenUntil);
    return bytesOf(dumpJson(json));
}

} // namespace zorvi
