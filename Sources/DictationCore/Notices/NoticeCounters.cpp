/*
 * Converts the show counters to and from JSON. Reading is strict about structure but lenient about
 * values: a missing or mistyped field rejects everything, while an out-of-range number is
 * corrected or skipped.
 */
#include "Notices/NoticeCounters.h"
#include "Support/JsonField.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace zorvi {

Json NoticeCounters::toJson() const
{
    Json kindsObject = Json::object();
    for (const auto& [kind, counter] : kinds)
        kindsObject[kind] = Json {{"total", counter.total}, {"shows", counter.shows}};
    return Json {{"kinds", kindsObject}};
}

std::optional<NoticeCounters> NoticeCounters::fromJson(const Json& value)
{
    const Json* kindsObject = JsonField::find(value, "kinds");
    if (!kindsObject || !kindsObject->is_object())
        return std::nullopt;
    NoticeCounters counters;
    for (const auto& [kind, entry] : kindsObject->items()) {
        const auto total = JsonField::integer(entry, "total");
        const Json* shows = JsonField::find(entry, "shows");
        // One bad entry discards the counters of all kinds, not just its own.
        if (!total || !shows || !shows->is_array())
            return std::nullopt;
        NoticeKindCounter counter;
        // A stored -5 becomes 0, and 2000000000 becomes 1000000000.
        counter.total = std::clamp<std::int64_t>(*total, 0, NoticeCounters::maxTotal);
        for (const Json& show : *shows) {
            if (!show.is_number())
                return std::nullopt;
            const double seconds = show.get<double>();
            // Skipping a show leaves `total` as it is, so the two need not agree.
            if (std::isfinite(seconds))
                counter.shows.push_back(seconds);
        }
        counters.kinds.emplace(kind, std::move(counter));
    }
    return counters;
}

} // namespace zorvi
