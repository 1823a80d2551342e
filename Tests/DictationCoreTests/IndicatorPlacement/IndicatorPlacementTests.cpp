/*
 * Pins the geometry that keeps the icon on screen and clear of the text caret. A stored or dropped
 * position is an edge plus an offset from that edge's middle; home turns the two into the icon's
 * centre, avoiding may move that centre along the edge, and the anchor holds on to the move until
 * the dictation ends. Points given for the icon are centres, while caret distances run between
 * rectangles, so the figures add up only with the 60 by 35 icon frame in mind. The shared screen
 * is 1440 by 900.
 */
#include "IndicatorPlacement/IndicatorAnchor.h"
#include "IndicatorPlacement/IndicatorPlacement.h"
#include "IndicatorPlacement/IndicatorPosition.h"
#include "TestSupport/MainScreen.h"

#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

// Global coordinates with y growing downwards: the bottom edge is at maxY.
using fixtures::screen;

TEST(IndicatorPlacement, HomeSitsAtTheEdgeAndStaysOnScreen)
{
    // The icon keeps 24 clear of its edge: 900 - 17.5 - 24 = 858.5 at the bottom, 30 + 24 = 54 at
    // the left. Offsets grow to the right or downwards, so 20 on the left edge gives y = 450 + 20
    // = 470.
    const IndicatorPlacement plain {};
    // Overflow is listed as top, left, bottom, right. It tightens the screen limits but does not
    // shift a home that is already inside them.
    const IndicatorPlacement overflowing {{3, 4, 6, 5}};
    // This screen does not start at 0,0, so its origin must be added: x = 100 + 54 and y = 50 +
    // 400.
    const Rect offset {100, 50, 1000, 800};
    struct Case {
        const IndicatorPlacement& placement;
        Rect screen;
        IndicatorEdge edge;
        double offset;
        Point expected;
    };
    // In the last row the limits cross: x must be at least 30 but at most 40 - 30 = 10, and the
    // result is 10. Swapping the order of the two clamps would change it.
    const Case cases[] = {
        {plain, screen, IndicatorEdge::bottom, 0, {720, 858.5}},
        {plain, screen, IndicatorEdge::bottom, -100, {620, 858.5}},
        {plain, screen, IndicatorEdge::left, 20, {54, 470}},
        {plain, screen, IndicatorEdge::right, -20, {1386, 430}},
        {plain, offset, IndicatorEdge::left, 0, {154, 450}},
        // An offset beyond half the screen stops at the side, overflow included.
        {overflowing, screen, IndicatorEdge::bottom, 1000, {1440 - 30 - 5, 858.5}},
        {overflowing, screen, IndicatorEdge::bottom, -1000, {30 + 4, 858.5}},
        {overflowing, screen, IndicatorEdge::right, 600, {1386, 900 - 17.5 - 6}},
        {overflowing, screen, IndicatorEdge::left, -600, {54, 17.5 + 3}},
        // On a screen too small for the icon, the upper limits win.
        {plain, {0, 0, 40, 20}, IndicatorEdge::bottom, 0, {10, 2.5}},
    };
    for (const auto& c : cases) {
        const Point home = c.placement.home(c.screen, c.edge, c.offset);
        EXPECT_EQ(home, c.expected) << toRaw(c.edge) << " " << c.offset;
    }
    EXPECT_EQ(IndicatorPlacement::iconFrame({100, 50}), (Rect {70, 32.5, 60, 35}));
}

TEST(IndicatorPlacement, StepsAsideFromANearbyCaret)
{
    const IndicatorPlacement placement {};
    const Rect narrow {0, 0, 1000, 900};
    // The frame follows from its centre: 720 puts the left side at 690, so a caret ending at 595
    // is 95 away.
    const auto frameAt = [](double x, double y) { return IndicatorPlacement::iconFrame({x, y}); };
    struct Case {
        const char* name;
        std::optional<Rect> caret;
        Rect frame;
        Rect screen;
        IndicatorEdge edge;
        Point expected;
    };
    // A move is 224 along the edge and needs a gap below 96. On the narrow screen the icon cannot
    // go right of 970, so the two remaining gaps are compared. With the caret at 860 to 862,
    // staying leaves 940 - 862 = 78 and going left to 746 leaves 860 - 776 = 84, so it goes. With
    // the caret at 835 to 845, staying leaves 95 against 59, so it stays.
    const Case cases[] = {
        {"no caret", std::nullopt, frameAt(720, 858.5), screen, IndicatorEdge::bottom, {720, 858.5}},
        {"95 to the left moves right", Rect {585, 845, 10, 20}, frameAt(720, 858.5), screen, IndicatorEdge::bottom,
            {944, 858.5}},
        {"96 away stays", Rect {584, 845, 10, 20}, frameAt(720, 858.5), screen, IndicatorEdge::bottom, {720, 858.5}},
        // Diagonal distances: 60 and 80 make 100; 57 and 76 make 95.
        {"100 diagonally stays", Rect {620, 751, 10, 10}, frameAt(720, 858.5), screen, IndicatorEdge::bottom,
            {720, 858.5}},
        {"95 diagonally moves", Rect {623, 755, 10, 10}, frameAt(720, 858.5), screen, IndicatorEdge::bottom,
            {944, 858.5}},
        {"caret to the right moves left", Rect {760, 845, 10, 20}, frameAt(720, 858.5), screen, IndicatorEdge::bottom,
            {496, 858.5}},
        // Held at the right limit within 96 of the caret: the way back past the caret is farther.
        {"blocked, the other way is farther", Rect {860, 845, 2, 20}, frameAt(970, 858.5), narrow,
            IndicatorEdge::bottom, {746, 858.5}},
        {"blocked, staying is farther", Rect {835, 845, 10, 20}, frameAt(970, 858.5), narrow, IndicatorEdge::bottom,
            {970, 858.5}},
        {"both covered, the first wins the tie", Rect {200, 845, 600, 20}, frameAt(500, 858.5), narrow,
            IndicatorEdge::bottom, {724, 858.5}},
        {"side edge moves down", Rect {30, 372.5, 10, 10}, frameAt(54, 450), screen, IndicatorEdge::left, {54, 674}},
        {"side edge moves up", Rect {1380, 500, 10, 10}, frameAt(1386, 450), screen, IndicatorEdge::right, {1386, 226}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(placement.avoiding(c.caret, c.frame, c.screen, c.edge), c.expected) << c.name;
}

TEST(IndicatorPlacement, WaveGoesTowardTheOpenScreen)
{
    // Exactly in the middle the wave goes right, and past it left. On the side edges the centre
    // does not matter: x = 1400 on the left edge still gives right.
    EXPECT_EQ(IndicatorPlacement::waveSide(IndicatorEdge::bottom, screen, {720, 858.5}), IndicatorSide::right);
    EXPECT_EQ(IndicatorPlacement::waveSide(IndicatorEdge::bottom, screen, {720.5, 858.5}), IndicatorSide::left);
    EXPECT_EQ(IndicatorPlacement::waveSide(IndicatorEdge::left, screen, {1400, 450}), IndicatorSide::right);
    EXPECT_EQ(IndicatorPlacement::waveSide(IndicatorEdge::right, screen, {40, 450}), IndicatorSide::left);
}

TEST(IndicatorPosition, DropPicksTheNearestEdge)
{
    const Rect area {0, 0, 1000, 800};
    struct Case {
        Point at;
        IndicatorPosition expected;
    };
    // Ties go to the bottom before the left, and to the left before the right. The offset counts
    // from the middle of the chosen edge: x = 100 gives 100 - 500 = -400.
    const Case cases[] = {
        {{100, 700}, {IndicatorEdge::bottom, -400}}, // as far from the bottom as from the left
        {{500, 100}, {IndicatorEdge::left, -300}}, // as far from the left as from the right
        {{900, 400}, {IndicatorEdge::right, 0}},
        {{30, 420}, {IndicatorEdge::left, 20}},
        {{640, 790}, {IndicatorEdge::bottom, 140}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IndicatorPosition::dropped(c.at, area), c.expected) << c.at.x << "," << c.at.y;
}

TEST(IndicatorPosition, ReadsStoredPositionsOrTheStandardOne)
{
    struct Case {
        std::optional<std::string> stored;
        IndicatorPosition expected;
    };
    // One bad field discards the whole position; a good edge is not kept beside a missing or
    // mistyped offset. 1e400 is well-formed JSON but too large for a double.
    const Case cases[] = {
        {std::nullopt, {}},
        {"not json", {}},
        {R"({"edge": "left", "offset": 12.5})", {IndicatorEdge::left, 12.5}},
        {R"({"edge": "right", "offset": -3})", {IndicatorEdge::right, -3}},
        {R"({"edge": "top", "offset": 12.5})", {}},
        {R"({"edge": "Left", "offset": 12.5})", {}},
        {R"({"edge": "left"})", {}},
        {R"({"offset": 4})", {}},
        {R"({"edge": "left", "offset": "4"})", {}},
        {R"({"edge": "left", "offset": 1e400})", {}},
    };
    for (const auto& c : cases) {
        const std::optional<Bytes> data = c.stored ? std::optional(bytesOf(*c.stored)) : std::nullopt;
        EXPECT_EQ(IndicatorPosition::decode(data), c.expected) << c.stored.value_or("(none)");
    }

    const IndicatorPosition position {IndicatorEdge::right, -41.25};
    EXPECT_EQ(IndicatorPosition::decode(position.encoded()), position);
    // JSON has no way to write infinity, so such a position gives no encoding.
    EXPECT_FALSE((IndicatorPosition {IndicatorEdge::left, std::numeric_limits<double>::infinity()}.encoded()));
}

TEST(IndicatorAnchor, StaysWhereItSteppedUntilTheDictationEnds)
{
    // The anchor measures the caret from where the icon now stands, not from home. The caret at
    // 850 is 100 from the home frame's right side at 750, too far to matter, but 62 from the
    // stepped frame's left side at 914, so the icon moves another 224 to 1168.
    IndicatorAnchor anchor {IndicatorPlacement {}};
    const Point home {720, 858.5};
    const Rect nearLeft {585, 845, 10, 20};
    EXPECT_EQ(anchor.centre(home, std::nullopt, screen, IndicatorEdge::bottom), home);
    EXPECT_EQ(anchor.centre(home, nearLeft, screen, IndicatorEdge::bottom), (Point {944, 858.5}));
    EXPECT_EQ(anchor.avoided, (Point {944, 858.5}));
    // The caret moving away does not bring the icon back.
    EXPECT_EQ(anchor.centre(home, std::nullopt, screen, IndicatorEdge::bottom), (Point {944, 858.5}));
    EXPECT_EQ(anchor.centre(home, Rect {100, 100, 2, 20}, screen, IndicatorEdge::bottom), (Point {944, 858.5}));
    // A caret that follows pushes it further.
    EXPECT_EQ(anchor.centre(home, Rect {850, 845, 2, 20}, screen, IndicatorEdge::bottom), (Point {1168, 858.5}));
    anchor.dictationEnded();
    EXPECT_EQ(anchor.centre(home, std::nullopt, screen, IndicatorEdge::bottom), home);
}

} // namespace
} // namespace zorvi
