#include "Platform/Accessibility/TextUnits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvi {
namespace {

// "مرحبا " (6 units), then a waving hand with a skin tone (two scalars outside
// the first plane: 4 UTF-16 units, 2 code points), then " ok".
const std::string mixed = "مرحبا 👋🏽 ok";

TEST(TextUnits, TellsQtFromGtkByTheCountTheyReport)
{
    EXPECT_EQ(TextUnits::detect(mixed, 13), TextUnit::utf16);
    EXPECT_EQ(TextUnits::detect(mixed, 11), TextUnit::codePoint);
    // Without characters outside the first plane both count alike.
    EXPECT_EQ(TextUnits::detect("plain", 5), TextUnit::utf16);
}

TEST(TextUnits, ConvertsOffsetsBothWays)
{
    struct Case {
        std::int64_t codePoints;
        std::int64_t utf16;
    };
    for (const auto& [codePoints, utf16] : {Case {0, 0}, Case {6, 6}, Case {7, 8}, Case {8, 10}, Case {11, 13}}) {
        EXPECT_EQ(TextUnits::toUtf16(mixed, codePoints, TextUnit::codePoint), utf16) << codePoints;
        EXPECT_EQ(TextUnits::fromUtf16(mixed, utf16, TextUnit::codePoint), codePoints) << utf16;
        EXPECT_EQ(TextUnits::fromUtf16(mixed, utf16, TextUnit::utf16), utf16) << utf16;
    }
    // Inside a surrogate pair: back to its start. Past the end: clamped.
    EXPECT_EQ(TextUnits::fromUtf16(mixed, 7, TextUnit::codePoint), 6);
    EXPECT_EQ(TextUnits::fromUtf16(mixed, 7, TextUnit::utf16), 6);
    EXPECT_EQ(TextUnits::toUtf16(mixed, 40, TextUnit::codePoint), 13);
    EXPECT_EQ(TextUnits::toUtf16(mixed, 40, TextUnit::utf16), 13);
}

TEST(TextUnits, SlicesNeverSplitACharacter)
{
    EXPECT_EQ(TextUnits::sliceUtf16(mixed, 6, 4), "👋🏽");
    // Half of the hand's pair at either end keeps the whole pair.
    EXPECT_EQ(TextUnits::sliceUtf16(mixed, 7, 1), "👋");
    EXPECT_EQ(TextUnits::sliceUtf16(mixed, 0, 7), "مرحبا 👋");
    // The composed slice keeps the hand together with its skin tone.
    EXPECT_EQ(TextUnits::sliceComposed(mixed, 7, 1), "👋🏽");
    EXPECT_EQ(TextUnits::sliceComposed("e\u0301t\u00e9", 0, 1), "e\u0301");
    // A range of one unit at the hand covers all four of its units, so that
    // an application asked for its bounds is asked for a whole character.
    EXPECT_EQ(TextUnits::composedRange(mixed, 6, 1), (TextRange {6, 4}));
    EXPECT_EQ(TextUnits::composedRange(mixed, 9, 2), (TextRange {6, 5}));
    EXPECT_EQ(TextUnits::composedRange(mixed, 6, 0), (TextRange {6, 0}));
    EXPECT_EQ(TextUnits::composedRange(mixed, 40, 1), (TextRange {13, 0}));
    EXPECT_EQ(TextUnits::sliceUtf16(mixed, 11, 50), "ok");
    EXPECT_EQ(TextUnits::sliceUtf16(mixed, 20, 5), "");
}

TEST(TextUnits, FindsWhereTwoVersionsOfATextDiffer)
{
    struct Case {
        std::string before;
        std::string after;
        ChangedRanges changed;
    };
    const std::vector<Case> cases {
        // A cut insertion: "hi 👋" arrived for "hi 👋🏽".
        {"مرحبا", "مرحبا hi 👋", {{5, 0}, {5, 6}}},
        // The hand keeps its pair when only its skin tone differs.
        {mixed, "مرحبا 👋 ok", {{8, 2}, {8, 0}}},
        {"one two three", "one 2 three", {{4, 3}, {4, 1}}},
        // A doubled letter counts from the first place it can differ.
        {"aa", "aaa", {{2, 0}, {2, 1}}},
        {"same", "same", {{4, 0}, {4, 0}}},
        {"", "new", {{0, 0}, {0, 3}}},
    };
    for (const auto& [before, after, changed] : cases)
        EXPECT_EQ(TextUnits::changedRanges(before, after), changed) << before << " → " << after;
}

} // namespace
} // namespace zorvi
