/*
 * Checks that a Milestone is read from JSON only when kind is a known name in exact case and value
 * is a whole number, and that toJson writes what fromJson reads.
 */
#include "Milestones/Milestone.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

TEST(Milestone, DecodesOnlyCompleteRecords)
{
    struct Case {
        const char* json;
        std::optional<Milestone> milestone;
    };
    // Unknown keys such as extra are ignored, but 3.5 is refused rather than cut to 3, and "3" is
    // not converted.
    const Case cases[] = {
        {R"({"kind": "topUser", "value": 202505})", Milestone {MilestoneKind::topUser, 202505}},
        {R"({"kind": "words", "value": 5000, "extra": 1})", Milestone {MilestoneKind::words, 5000}},
        {R"({"kind": "streak"})", std::nullopt},
        {R"({"value": 3})", std::nullopt},
        {R"({"kind": "streak", "value": 3.5})", std::nullopt},
        {R"({"kind": "streak", "value": "3"})", std::nullopt},
        {R"({"kind": "TopUser", "value": 1})", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Milestone::fromJson(*parseJson(c.json)), c.milestone) << c.json;
    const Milestone streak {MilestoneKind::streak, 12};
    EXPECT_EQ(Milestone::fromJson(streak.toJson()), streak);
}

} // namespace
} // namespace zorvi
