/*
 * Reads the added and skipped counts of an import from JSON, and accepts them only when both
 * groups and all three numbers in each are there.
 */
#include "ProfileImport/ImportCounts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

TEST(ImportCounts, DecodesOnlyWithEveryKey)
{
    const auto full = parseJson(R"({"added": {"dictionary": 4, "replacements": 2, "snippets": 1},
                                    "skipped": {"dictionary": 0, "replacements": 1, "snippets": 0}})");
    const auto counts = ImportCounts::fromJson(*full);
    ASSERT_TRUE(counts);
    // The total adds the three lists: 4 + 2 + 1.
    EXPECT_EQ(counts->added.total(), 7);
    EXPECT_EQ(counts->skipped, (ItemCounts {0, 1, 0}));
    EXPECT_EQ(ImportCounts::fromJson(counts->toJson()), counts);

    EXPECT_FALSE(
        ImportCounts::fromJson(*parseJson(R"({"added": {"dictionary": 4, "replacements": 2, "snippets": 1}})")));
    // Here both groups exist but added has no snippets, so the missing number isn't taken as 0.
    EXPECT_FALSE(ImportCounts::fromJson(*parseJson(
        R"({"added": {"dictionary": 4, "replacements": 2}, "skipped": {"dictionary": 0, "replacements": 1, "snippets": 0}})")));
}

} // namespace
} // namespace zorvi
