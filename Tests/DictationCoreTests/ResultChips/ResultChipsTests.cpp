/*
 * Checks which result chips are shown, the five-second countdown that goes with them, and the
 * button that joins a menu to that countdown. Time is passed into each call, so the tests step
 * through moments without waiting. The timer is either running with a deadline, held with the
 * remaining seconds, or stopped; opening the menu holds it and closing the menu resumes it. The
 * longer tests carry one timer or button through a sequence, so each step depends on the state the
 * previous one left.
 */
#include "ResultChips/ResultChips.h"
#include "ResultChips/StyleButtonState.h"
#include "TestSupport/FixedMoments.h"

#include <cmath>
#include <gtest/gtest.h>
#include <unordered_set>

namespace zorvi {
namespace {

using fixtures::after;
using fixtures::noon;

std::vector<ResultChip> transforms(const std::vector<std::string>& ids)
{
    std::vector<ResultChip> chips;
    for (const auto& id : ids)
        chips.push_back(ResultChip::transform(id));
    return chips;
}

TEST(ResultChips, ShowsAsSpokenAndFourTransforms)
{
    // As spoken takes the first place and a to d follow; e, f and g overflow into more, and menu()
    // joins both lists in that order.
    const ResultChipRow seven = ResultChips::row({"a", "b", "c", "d", "e", "f", "g"});
    std::vector<ResultChip> shown {ResultChip::asSpoken()};
    for (const auto& chip : transforms({"a", "b", "c", "d"}))
        shown.push_back(chip);
    EXPECT_EQ(seven.chips, shown);
    EXPECT_EQ(seven.more, transforms({"e", "f", "g"}));
    std::vector<ResultChip> all = shown;
    for (const auto& chip : seven.more)
        all.push_back(chip);
    EXPECT_EQ(seven.menu(), all);

    EXPECT_EQ(ResultChips::row({}), (ResultChipRow {{ResultChip::asSpoken()}, {}}));
    EXPECT_TRUE(ResultChips::row({"a", "b", "c", "d"}).more.empty());

    const std::unordered_set<ResultChip> distinct {
        ResultChip::asSpoken(), ResultChip::transform("a"), ResultChip::transform("a"), ResultChip::asSpoken()};
    // Four insertions leave two chips, which needs the hash and the equality of a chip to agree.
    EXPECT_EQ(distinct.size(), 2U);
}

TEST(ResultChipsTimer, CountsDownAndPausesWhileHeld)
{
    ResultChipsTimer timer;
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(timer.fraction(noon), 1);

    timer.start(noon, ResultChipsTimer::Start::running);
    EXPECT_EQ(timer.deadline, after(5));
    EXPECT_EQ(timer.secondsLeft(after(3)), 2);
    timer.hold(after(3));
    // Three of the five seconds have passed, so 2 remain. Holding trades the deadline for that
    // remainder, which is why secondsLeft is empty and the fraction stays 2 / 5 = 0.4 however long
    // the hold lasts.
    EXPECT_EQ(timer, (ResultChipsTimer {std::nullopt, 2, true}));
    EXPECT_EQ(timer.secondsLeft(after(13)), std::nullopt);
    EXPECT_DOUBLE_EQ(timer.fraction(after(13)), 0.4);
    EXPECT_FALSE(timer.isExpired(after(13)));
    timer.resume(after(13));
    // Resuming sets a new deadline from the remainder: 13 + 2 = 15. The deadline itself already
    // counts as expired.
    EXPECT_EQ(timer.deadline, after(15));
    EXPECT_FALSE(timer.isExpired(after(14.999)));
    EXPECT_TRUE(timer.isExpired(after(15)));
    EXPECT_EQ(timer.secondsLeft(after(20)), 0);
    EXPECT_EQ(timer.fraction(after(20)), 0);

    timer.stop(after(16));
    EXPECT_EQ(timer, (ResultChipsTimer {std::nullopt, 0, false}));
}

TEST(ResultChipsTimer, IgnoresHoldAndResumeOutOfTurn)
{
    ResultChipsTimer stopped = ResultChipsTimer::stopped(3);
    stopped.hold(noon);
    EXPECT_EQ(stopped, ResultChipsTimer::stopped(3)) << "only a running countdown holds";
    stopped.resume(noon);
    EXPECT_EQ(stopped, ResultChipsTimer::stopped(3)) << "only a held countdown resumes";

    ResultChipsTimer running;
    running.start(noon, ResultChipsTimer::Start::running);
    const ResultChipsTimer before = running;
    running.resume(after(1));
    EXPECT_EQ(running, before);

    ResultChipsTimer held;
    held.start(noon, ResultChipsTimer::Start::held);
    EXPECT_EQ(held, (ResultChipsTimer {std::nullopt, 5, true}));
    held.stop(after(1));
    EXPECT_EQ(held, (ResultChipsTimer {std::nullopt, 5, false}));

    // The remainder is kept within 0 to 5, and a NaN ends up as an empty countdown instead of
    // spreading into the fraction.
    EXPECT_EQ(ResultChipsTimer::stopped(9).remaining, 5);
    EXPECT_EQ(ResultChipsTimer::stopped(-1).remaining, 0);
    EXPECT_EQ(ResultChipsTimer::stopped(std::nan("")).fraction(noon), 0);
}

TEST(StyleButtonState, MenuHoldsTheCountdownWhileOpen)
{
    using Chips = StyleButtonState::Chips;
    StyleButtonState button;
    button.start(noon);
    // toggle returns whether the menu is open afterwards; with busy chips it neither opens the
    // menu nor holds the timer.
    EXPECT_FALSE(button.toggle(after(1), Chips::busy));
    EXPECT_EQ(button, (StyleButtonState {ResultChipsTimer {after(5), 5, false}, false})) << "nothing changed";

    EXPECT_TRUE(button.toggle(after(3), Chips::ready));
    EXPECT_TRUE(button.isOpen);
    EXPECT_EQ(button.timer, (ResultChipsTimer {std::nullopt, 2, true}));
    EXPECT_FALSE(button.toggle(after(13), Chips::ready));
    EXPECT_FALSE(button.isOpen);
    EXPECT_EQ(button.timer.secondsLeft(after(13)), 2);

    // Starting while the menu is open starts paused with the full time.
    button.toggle(after(14), Chips::ready);
    button.start(after(14));
    EXPECT_EQ(button.timer, (ResultChipsTimer {std::nullopt, 5, true}));

    // Choosing the applied chip applies nothing, but still closes the menu and resumes.
    EXPECT_EQ(button.choose(ResultChip::asSpoken(), ResultChip::asSpoken(), after(20)), std::nullopt);
    EXPECT_FALSE(button.isOpen);
    // The full five seconds were held since the start at 14, so closing at 20 gives 20 + 5 = 25.
    EXPECT_EQ(button.timer.deadline, after(25));
    button.toggle(after(21), Chips::ready);
    EXPECT_EQ(
        button.choose(ResultChip::transform("list"), ResultChip::asSpoken(), after(21)), ResultChip::transform("list"));

    // A press on the icon is used up only to close an open menu.
    EXPECT_FALSE(button.pressOnIcon(after(22)));
    button.toggle(after(22), Chips::ready);
    EXPECT_TRUE(button.pressOnIcon(after(23)));
    EXPECT_FALSE(button.isOpen);
    // Opened at 22 with 3 seconds left and closed at 23, the countdown now runs to 26.
    EXPECT_TRUE(button.timer.isRunning());

    // Dropping the menu leaves the held countdown alone; stopping it keeps what was left.
    button.toggle(after(24), Chips::ready);
    // Unlike close, drop does not resume, so the timer stays held until stop ends it.
    button.drop();
    EXPECT_FALSE(button.isOpen);
    EXPECT_TRUE(button.timer.held);
    button.close(after(30));
    EXPECT_TRUE(button.timer.held) << "closing a closed menu resumes nothing";
    button.stop(after(30));
    EXPECT_FALSE(button.timer.held);
    EXPECT_FALSE(button.timer.isRunning());
}

} // namespace
} // namespace zorvi
