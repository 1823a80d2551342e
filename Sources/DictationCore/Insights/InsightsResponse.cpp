/*
 * Converts the service's usage statistics between JSON and the record, for the answer and for its
 * cached copy alike. Reading is strict for the counts, lists and streak, where a missing key
 * throws and no record results, but lenient for two later fields, whose own readers turn bad
 * values into absent ones. Writing uses the same keys, so that a saved record can be read back.
 */
#include "Insights/InsightsResponse.h"

#include "Support/JsonField.h"
#include "Support/JsonRead.h"

#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

using namespace JsonRead;

InsightsResponse::Fix readFix(const Json& value)
{
    return {required(value, "id", asString), required(value, "count", asInteger)};
}

InsightsResponse::KindUse readKindUse(const Json& value)
{
    // Values are assigned by position, so they must follow the order of the struct's fields;
    // swapping the two integers would still compile.
    return {
        required(value, "kind", asString),
        required(value, "dictations", asInteger),
        required(value, "words", asInteger),
    };
}

InsightsResponse::Streak readStreak(const Json& value)
{
    return {required(value, "current", asInteger), required(value, "longest", asInteger)};
}

InsightsResponse::Day readDay(const Json& value)
{
    return {required(value, "day", asString), required(value, "words", asInteger)};
}

std::optional<std::int64_t> lastThirtyDays(const Json& object)
{
    const Json* value = present(object, "last30Words");
    if (!value)
        return std::nullopt;
    // The lenient reader is used here instead of the throwing one, so a bad value costs this field
    // and not the record: -1 reads as absent, 0 is kept.
    auto words = JsonField::integer(object, "last30Words");
    if (!words || *words < 0)
        return std::nullopt;
    return words;
}

std::optional<Milestone> reachedMilestone(const Json& object)
{
    const Json* value = present(object, "milestone");
    if (!value)
        return std::nullopt;
    // An unreadable milestone and one with a negative value are treated alike, as none reached.
    auto milestone = Milestone::fromJson(*value);
    if (!milestone || milestone->value < 0)
        return std::nullopt;
    return milestone;
}

} // namespace

InsightsResponse InsightsResponse::fromJson(const Json& value)
{
    InsightsResponse record;
    record.lifetimeWords = required(value, "lifetimeWords", asInteger);
    record.desktopWords = required(value, "desktopWords", asInteger);
    record.monthWords = required(value, "monthWords", asInteger);
    record.fixes = required(value, "fixes", arrayOf(readFix));
    record.kinds = required(value, "kinds", arrayOf(readKindUse));
    record.streak = required(value, "streak", readStreak);
    record.heatmap = required(value, "heatmap", arrayOf(readDay));
    // A missing key is accepted here, but one that is present and incomplete still throws.
    record.typingSpeeds = optional(value, "typingSpeeds", TypingSpeeds::fromJson);
    record.last30Words = lastThirtyDays(value);
    record.milestone = reachedMilestone(value);
    return record;
}

Json InsightsResponse::toJson() const
{
    // Starting from an explicit array writes an empty list as [] and not as null.
    Json fixList = Json::array();
    for (const auto& fix : fixes)
        fixList.push_back({{"id", fix.id}, {"count", fix.count}});
    Json kindList = Json::array();
    for (const auto& use : kinds)
        kindList.push_back({{"kind", use.kind}, {"dictations", use.dictations}, {"words", use.words}});
    Json days = Json::array();
    for (const auto& day : heatmap)
        days.push_back({{"day", day.day}, {"words", day.words}});
    Json object {
        {"lifetimeWords", lifetimeWords},
        {"desktopWords", desktopWords},
        {"monthWords", monthWords},
        {"fixes", fixList},
        {"kinds", kindList},
        {"streak", {{"current", streak.current}, {"longest", streak.longest}}},
        {"heatmap", days},
    };
    if (typingSpeeds)
        object["typingSpeeds"] = typingSpeeds->toJson();
    // Tests for presence, not for the number, so a count of 0 is written too.
    if (last30Words)
        object["last30Words"] = *last30Words;
    if (milestone)
        object["milestone"] = milestone->toJson();
    return object;
}

} // namespace zorvi
