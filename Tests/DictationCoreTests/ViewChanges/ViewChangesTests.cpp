#include "ViewChanges/ViewChanges.h"
#include "ViewChanges/ViewChangesPlacement.h"
#include "TestSupport/MainScreen.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using Kind = ChangeSpan::Kind;

TEST(ViewChanges, ColumnsAndAcceptance)
{
    const ViewChanges changes("I like tea", "I love green tea", {ViewChanges::Origin::Command {"warmer"}}, {});
    EXPECT_EQ(changes.originalSpans(),
        (std::vector<ChangeSpan> {{Kind::same, "I "}, {Kind::removed, "like"}, {Kind::same, " tea"}}));
    EXPECT_EQ(changes.rewrittenSpans(),
        (std::vector<ChangeSpan> {{Kind::same, "I "}, {Kind::added, "love green"}, {Kind::same, " tea"}}));
    EXPECT_TRUE(changes.canAccept());

    const ViewChanges unchanged("Hello", "  Hello\n", {ViewChanges::Origin::Transform {"list"}}, {});
    EXPECT_TRUE(unchanged.looksGood());
    EXPECT_FALSE(unchanged.canAccept());
    EXPECT_FALSE(ViewChanges("Hello", "hello", {ViewChanges::Origin::Transform {"list"}}, {}).looksGood());

    EXPECT_TRUE(ViewChanges::stacked(559));
    EXPECT_FALSE(ViewChanges::stacked(560));
}

// Window coordinates grow upwards: "above" a window is toward the screen's maxY.
using fixtures::screen;
const Size window = ViewChanges::size;
const Rect centred {410, 220, 620, 460};

struct PlacementCase {
    const char* name;
    std::vector<Rect> settings;
    std::vector<Rect> main;
    Rect expected;
};

void expectPlacements(std::initializer_list<PlacementCase> cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(ViewChangesPlacement::frame(window, screen, c.settings, c.main), c.expected) << c.name;
}

TEST(ViewChangesPlacement, StepsAsideFromTheSettingsWindow)
{
    expectPlacements({
        {"nothing in the way", {}, {}, centred},
        {"settings elsewhere", {{1100, 0, 300, 100}}, {}, centred},
        // 400 points to the right of the settings window leave a 384-point window.
        {"beside, narrowed", {{300, 200, 740, 400}}, {}, {1056, 220, 384, 460}},
        {"beside on the left", {{700, 200, 500, 400}}, {}, {64, 220, 620, 460}},
        {"two windows count as one", {{300, 200, 300, 400}, {600, 100, 440, 300}}, {}, {1056, 220, 384, 460}},
        {"above", {{100, 100, 1240, 300}}, {}, {410, 416, 620, 460}},
        {"below", {{100, 480, 1240, 300}}, {}, {410, 4, 620, 460}},
        {"against the right edge", {{100, 100, 1240, 700}}, {}, {820, 220, 620, 460}},
        {"against the left edge", {{120, 100, 1240, 700}}, {}, {0, 220, 620, 460}},
        // A settings window in the way wins over the main window.
        {"settings before main", {{300, 200, 740, 400}}, {{0, 0, 1440, 900}}, {1056, 220, 384, 460}},
    });
}

TEST(ViewChangesPlacement, StepsAsideFromTheMainWindowWhenThereIsRoom)
{
    expectPlacements({
        {"room on the right", {}, {{100, 200, 700, 500}}, {816, 220, 620, 460}},
        {"room on the left", {}, {{700, 200, 700, 500}}, {64, 220, 620, 460}},
        {"less than 480 on both sides stays centred", {}, {{300, 200, 700, 500}}, centred},
        // The right has more room, but the frame there would cover the settings window.
        {"right side blocked by settings", {{1100, 300, 200, 100}}, {{500, 200, 300, 500}}, {0, 220, 484, 460}},
        {"both sides blocked", {{1100, 300, 200, 100}, {10, 300, 100, 100}}, {{500, 200, 300, 500}}, centred},
    });
}

TEST(ViewChangesPlacement, RoundsTheCentreAndKeepsTheHeightOnScreen)
{
    EXPECT_EQ(ViewChangesPlacement::frame(window, {0, 0, 1441, 901}, {}, {}), (Rect {411, 221, 620, 460}));
    // On a screen shorter than the window the centred frame hangs over both ends; beside
    // another window its top is kept on the screen instead.
    const Rect shortScreen {0, 100, 1440, 400};
    EXPECT_EQ(ViewChangesPlacement::frame(window, shortScreen, {}, {}), (Rect {410, 70, 620, 460}));
    EXPECT_EQ(ViewChangesPlacement::frame(window, shortScreen, {}, {{100, 100, 700, 300}}), (Rect {816, 40, 620, 460}));
}

} // namespace
} // namespace zorvi
