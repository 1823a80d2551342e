/*
 * Covers what decides whether the indicator can be seen, and where. The visibility rules combine
 * the current state with the user's settings, and those settings and the hour of hiding must
 * survive being stored and read back, including from damaged values. The display watch and the
 * hour of hiding are small objects that change with each call, so the order of the calls in their
 * tests is part of what is checked. Time is always passed in, so the limits can be tested to the
 * nanosecond.
 */
#include "Indicator/HideForAnHour.h"
#include "Indicator/IndicatorDisplayWatch.h"
#include "Indicator/IndicatorPrefs.h"
#include "Indicator/IndicatorState.h"
#include "Indicator/IndicatorVisibility.h"
#include "Support/Json.h"
#include "TestSupport/FixedMoments.h"
#include "Twins/InMemoryDefaults.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

using fixtures::afterNanoseconds;
using fixtures::noon;

TEST(IndicatorVisibility, HiddenShowsTheIconOnlyWhenAllowed)
{
    using Resting = IndicatorVisibility::Resting;
    struct Case {
        const char* name;
        Resting resting;
        bool shows;
    };
    // An empty Resting allows the icon, so a row names only what it changes. A one-shot that is
    // still playing wins over both the always-visible setting and the hour of hiding, which lets
    // it finish.
    const Case cases[] = {
        {"always visible", {}, true},
        {"not always visible", {.alwaysVisible = false}, false},
        {"one-shot finishing", {.oneShotPlaying = true, .alwaysVisible = false}, true},
        {"suppressed", {.suppressed = true}, false},
        {"hidden for an hour", {.hiddenForAnHour = true}, false},
        {"hidden for an hour, one-shot finishing", {.oneShotPlaying = true, .hiddenForAnHour = true}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IndicatorVisibility::showsIcon(IndicatorState::hidden(), c.resting), c.shows) << c.name;

    // Three reasons to stay out of sight are set at once, with no one-shot to override them. They
    // hold back only the hidden state; the states listed here still bring up the icon.
    const Resting nothingAllowed {.alwaysVisible = false, .suppressed = true, .hiddenForAnHour = true};
    const IndicatorState shown[] = {
        IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::ready()),
        IndicatorState::done(false),
        IndicatorState::snippet("cue"),
        IndicatorState::learned("a", "b"),
        IndicatorState::notice(NoticeKind::cancelled),
        IndicatorState::warning(NoticeKind::timeLeft),
        IndicatorState::listening(),
        IndicatorState::listeningLocked(),
        IndicatorState::listeningLockedWarning(),
        IndicatorState::command(),
        IndicatorState::preview(),
        IndicatorState::processing(),
    };
    for (const auto& state : shown)
        EXPECT_TRUE(IndicatorVisibility::showsIcon(state, nothingAllowed)) << static_cast<int>(state.kind());
}

TEST(IndicatorVisibility, CreatorTagShowsWhileDictating)
{
    const std::pair<IndicatorState, bool> cases[] = {
        {IndicatorState::warning(NoticeKind::timeLeft), true},
        {IndicatorState::listening(), true},
        {IndicatorState::listeningLocked(), true},
        {IndicatorState::listeningLockedWarning(), true},
        {IndicatorState::command(), true},
        {IndicatorState::processing(), false},
        {IndicatorState::preview(), false},
        {IndicatorState::hidden(), false},
        {IndicatorState::done(true), false},
    };
    for (const auto& [state, tagged] : cases) {
        EXPECT_EQ(IndicatorVisibility::showsCreatorTag(true, state), tagged) << static_cast<int>(state.kind());
        // With creator mode off, the states that record get no tag either.
        EXPECT_FALSE(IndicatorVisibility::showsCreatorTag(false, state));
    }
}

TEST(IndicatorPrefs, ReadsBooleansWithTheirDefaults)
{
    InMemoryDefaults defaults;
    EXPECT_EQ(IndicatorPrefs::read(defaults), (IndicatorPrefs {false, true}));

    // Values that are not booleans count as absent.
    defaults.set("indicator.creatorMode", 1);
    // If converted, the number 1 and this text would each flip a default, to true and to false.
    // Getting the defaults back shows that neither was converted.
    defaults.set("indicator.alwaysVisible", "false");
    EXPECT_EQ(IndicatorPrefs::read(defaults), (IndicatorPrefs {false, true}));

    // Both flags are the opposite of their defaults, so a save or a read that skipped one key
    // would show up.
    const IndicatorPrefs changed {true, false};
    changed.save(defaults);
    EXPECT_EQ(defaults.boolean("indicator.creatorMode"), true);
    EXPECT_EQ(defaults.boolean("indicator.alwaysVisible"), false);
    EXPECT_EQ(IndicatorPrefs::read(defaults), changed);
}

// A check gives true only when a look is due, the display is known and it differs from the one
// last placed.
TEST(IndicatorDisplayWatch, LooksAtMostOnceASecond)
{
    IndicatorDisplayWatch<std::uint32_t> watch;
    EXPECT_FALSE(watch.check(2, afterNanoseconds(0))) << "the first look only notes the time";
    EXPECT_FALSE(watch.check(2, afterNanoseconds(999'999'998)));
    // A look is due from 999,999,999 ns after the previous one; the check one nanosecond earlier
    // was refused.
    EXPECT_TRUE(watch.check(2, afterNanoseconds(999'999'999))) << "nothing placed yet";
    watch.placed(2);
    EXPECT_FALSE(watch.check(2, afterNanoseconds(2'000'000'000)));
    // An unknown display gives false but still counts as a look. Otherwise the check at 3.5 s
    // would come 1.5 s after the last look, be due and find a new display.
    EXPECT_FALSE(watch.check(std::nullopt, afterNanoseconds(3'000'000'000)));
    // A look too soon does not move the time of the last look.
    EXPECT_FALSE(watch.check(5, afterNanoseconds(3'500'000'000)));
    EXPECT_TRUE(watch.check(5, afterNanoseconds(4'000'000'000)));
    EXPECT_EQ(watch.lastLook, afterNanoseconds(4'000'000'000));
}

// The hour includes its start and excludes its end: still hidden one nanosecond before 3600 s,
// visible at 3600 s.
TEST(HideForAnHour, HidesForExactlyAnHour)
{
    HideForAnHour hide;
    EXPECT_FALSE(hide.isHidden(noon));
    hide.hide(noon);
    EXPECT_TRUE(hide.isHidden(noon));
    EXPECT_TRUE(hide.isHidden(afterNanoseconds(3'599'999'999'999)));
    EXPECT_FALSE(hide.isHidden(afterNanoseconds(3'600'000'000'000)));
    hide.hide(noon);
    hide.undo();
    EXPECT_FALSE(hide.isHidden(afterNanoseconds(1)));

    // The undo notice is offered twice in all, and later requests are turned down.
    std::vector<bool> offers;
    for (int i = 0; i < 4; ++i)
        offers.push_back(hide.offerUndoNotice());
    EXPECT_EQ(offers, (std::vector<bool> {true, true, false, false}));
    hide.undo();
    EXPECT_EQ(hide.undoNoticesShown, 2) << "undo keeps the count";
}

TEST(HideForAnHour, StoresDatesAsSecondsSince2001)
{
    // This is the start of 2001 in UTC, the zero point of the stored times. Hiding 100 s after it
    // stores 100 + 3600 = 3700.
    const TimePoint reference = fromUnixSeconds(978'307'200);
    HideForAnHour hide;
    hide.hide(reference + std::chrono::seconds(100));
    hide.offerUndoNotice();
    EXPECT_EQ(parseJson(textOf(hide.encoded())), Json::parse(R"({"hiddenUntil": 3700.0, "undoNoticesShown": 1})"));
    EXPECT_EQ(HideForAnHour::decode(hide.encoded()), hide);
    // Without a hiding time the key is left out, not written as null.
    EXPECT_EQ(parseJson(textOf(HideForAnHour {}.encoded())), Json::parse(R"({"undoNoticesShown": 0})"));

    struct Case {
        const char* stored;
        std::optional<HideForAnHour> expected;
    };
    // Missing keys take their defaults and a count outside 0 to 2 is clamped, 7 to 2 and -3 to 0.
    // A wrong type, a fractional count or input that is not a JSON object rejects the whole record
    // instead.
    const Case cases[] = {
        {"{}", HideForAnHour {}},
        {R"({"hiddenUntil": 0})", HideForAnHour {reference, 0}},
        {R"({"hiddenUntil": -0.5, "undoNoticesShown": 1})",
            HideForAnHour {reference - std::chrono::milliseconds(500), 1}},
        {R"({"undoNoticesShown": 7})", HideForAnHour {std::nullopt, 2}},
        {R"({"undoNoticesShown": -3})", HideForAnHour {std::nullopt, 0}},
        // Far beyond the clock's range stays hidden instead of wrapping into the past.
        {R"({"hiddenUntil": 1e300})", HideForAnHour {TimePoint::max(), 0}},
        {R"({"hiddenUntil": "soon"})", std::nullopt},
        {R"({"undoNoticesShown": 1.5})", std::nullopt},
        {"[]", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HideForAnHour::decode(bytesOf(c.stored)), c.expected) << c.stored;
}

} // namespace
} // namespace zorvi
