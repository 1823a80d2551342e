/*
 * Checks the preset spelling pairs: which list a dialect gets, how the lists are read from and
 * written to JSON, and how a pair relates to the user's spelling map. That map goes from the
 * spelling to replace to the one wanted, so the entry V to P means the preferred side of a P/V
 * preset was chosen. Map entries that no shown preset accounts for are the user's custom pairs.
 */
#include "Settings/SpellingPresetLists.h"
#include "Support/JsonRead.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace zorvi {
namespace {

using Map = std::map<std::string, std::string>;

TEST(SpellingPresetLists, PicksTheDialectsOwnListWhenPresent)
{
    const SpellingPreset common {"P", "V", std::nullopt};
    const SpellingPreset egyptian {"E", "e", true};
    SpellingPresetLists lists {
        {common}, std::map<std::string, std::vector<SpellingPreset>> {{"egyptian", {egyptian}}, {"gulf", {}}}};
    EXPECT_EQ(lists.list("egyptian"), std::vector {egyptian});
    // An empty list of a dialect's own is still its own and hides the common one; a dialect with
    // no entry falls back.
    EXPECT_TRUE(lists.list("gulf").empty());
    EXPECT_EQ(lists.list("levantine"), std::vector {common});
    EXPECT_EQ(lists.list(std::nullopt), std::vector {common});
    lists.dialects.reset();
    EXPECT_EQ(lists.list("egyptian"), std::vector {common});
}

TEST(SpellingPresetLists, ReadsAndWritesTheServiceForm)
{
    const std::string text = R"({"presets":[{"preferred":"إن شاء الله","variant":"انشاء الله"}],)"
                             R"("dialects":{"gulf":[{"preferred":"P","variant":"V","contextual":false}]}})";
    const auto lists = SpellingPresetLists::fromJson(Json::parse(text));
    EXPECT_EQ(lists.presets.front().contextual, std::nullopt);
    // Comparing the text fixes the key order too, and shows that an absent contextual stays
    // unwritten while an explicit false is kept.
    EXPECT_EQ(dumpJson(lists.toJson()), text);

    const auto withoutDialects = SpellingPresetLists::fromJson(Json::parse(R"({"presets":[]})"));
    EXPECT_EQ(withoutDialects.dialects, std::nullopt);
    EXPECT_EQ(dumpJson(withoutDialects.toJson()), R"({"presets":[]})");

    for (const char* bad : {
             R"({"presets":[],"dialects":"gulf"})",
             R"({"presets":[],"dialects":{"gulf":[{"preferred":"P"}]}})",
             R"({"presets":[{"preferred":"P","variant":"V","contextual":"yes"}]})",
             R"({"dialects":{}})",
         })
        EXPECT_THROW(SpellingPresetLists::fromJson(Json::parse(bad)), JsonDecodeError) << bad;
}

TEST(SpellingPreset, ChosenSideFollowsTheMap)
{
    const SpellingPreset preset {"P", "V", std::nullopt};
    struct Case {
        Map map;
        std::optional<std::string> chosen;
    };
    // With both directions in the map the preferred side wins; a variant mapped to some third
    // spelling counts as neither side.
    const Case cases[] = {
        {{{"V", "P"}}, "P"},
        {{{"P", "V"}}, "V"},
        {{{"V", "P"}, {"P", "V"}}, "P"},
        {{{"V", "X"}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(preset.chosen(c.map), c.chosen);
}

TEST(SpellingPreset, CustomPairsHidePresetKeysAndSortByVariant)
{
    const std::vector<SpellingPreset> shown {{"P", "V", std::nullopt}};
    // Keys V and P are both sides of the shown preset, so their entries are hidden, even P to x.
    // The entry c to V stays, as values are not looked at.
    const Map map {{"b", "B"}, {"a", "A"}, {"V", "P"}, {"P", "x"}, {"c", "V"}};
    EXPECT_EQ(
        SpellingPreset::customPairs(map, shown), (std::vector<SpellingPair> {{"a", "A"}, {"b", "B"}, {"c", "V"}}));

    // Ordered by composed form: a decomposed "é" sorts after "f", as "é" does.
    const std::string decomposed = "e\xCC\x81t\xC3\xA9";
    EXPECT_EQ(SpellingPreset::customPairs({{decomposed, "1"}, {"f", "2"}}, {}),
        (std::vector<SpellingPair> {{"f", "2"}, {decomposed, "1"}}));
}

TEST(SpellingPreset, HashAgreesWithEquality)
{
    const std::unordered_set<SpellingPreset> presets {
        {"P", "V", std::nullopt},
        {"P", "V", std::nullopt},
        {"P", "V", false},
        {"V", "P", std::nullopt},
    };
    // The repeated first entry collapses; an absent contextual differs from false, and swapped
    // sides make another preset.
    EXPECT_EQ(presets.size(), 3u);
}

} // namespace
} // namespace zorvi
