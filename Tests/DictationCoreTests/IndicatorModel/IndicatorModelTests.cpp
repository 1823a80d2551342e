/*
 * Drives an IndicatorModel without real time: a test sets a state, moves a clock by hand, then
 * reads the model or what its callbacks recorded. Many tests follow the result chips, whose
 * five-second countdown can be started, frozen by the style menu, resumed, stopped or left to run
 * out. The others cover hover, controls, the creator tag, the rest hint, chip names and the picker
 * for the transform to apply automatically. Each test builds its own model, so nothing carries
 * over from one to the next.
 */
#include "IndicatorModel/IndicatorModel.h"

#include "Interface/K.h"
#include "Interface/L10n.h"
#include "TestSupport/ManualTimers.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

// A model whose clock is the manual timers' time, so that delayed work and
// `now` move together.
struct ModelUnderTest {
    // The timers, start and elapsed come before the model because members are initialised in this
    // order, and the model is built from the timers and from a clock that reads the other two.
    test::ManualTimers timers;
    TimePoint start {std::chrono::sys_days {std::chrono::year {2026} / 3 / 1}};
    Seconds elapsed {0};
    // The clock and the callbacks capture this, so the struct must stay where it was built; in a
    // copy they would still refer to the old object.
    IndicatorModel model {CharacterManifest {{"l0.png", "l1.png"}, {}, {}, {}, 12, std::nullopt},
        [this] { return start + std::chrono::duration_cast<TimePoint::duration>(elapsed); }, timers.after()};
    int timeouts {0};
    std::vector<bool> menuChanges;
    std::vector<ResultChip> applied;

    ModelUnderTest()
    {
        model.onChipsTimeout = [this] { ++timeouts; };
        model.onStyleMenu = [this](bool open) { menuChanges.push_back(open); };
        model.onApplyChip = [this](const ResultChip& chip) { applied.push_back(chip); };
    }

    void advance(double seconds)
    {
        // The clock moves before the timers run. In the other order, work that is due would read
        // the old time, take itself for early and schedule itself again instead of ending the
        // countdown.
        elapsed += Seconds(seconds);
        timers.advance(Seconds(seconds));
    }
    TimePoint now() const { return start + std::chrono::duration_cast<TimePoint::duration>(elapsed); }

    void showReadyChips(ResultChip applied = ResultChip::asSpoken())
    {
        model.setState(IndicatorState::resultChips(std::move(applied), ChipPhase::ready()));
        model.startChips();
    }
};

TEST(IndicatorModel, StartsAtRestWithTheManifestsFirstFrame)
{
    // Nothing is set on the model, so these are its starting values: the hidden state, the first
    // picture of the manifest, a closed menu and no countdown.
    ModelUnderTest test;
    const IndicatorFrame& frame = test.model.frame();
    EXPECT_EQ(frame.image, "l0.png");
    EXPECT_TRUE(frame.atRest);
    EXPECT_DOUBLE_EQ(frame.opacity, 0.55);
    EXPECT_EQ(frame.imageRect, CharacterManifest {}.imageRect("listening", {60, 35}));
    EXPECT_EQ(IndicatorModel::restFrame(CharacterManifest::fallback()).image, "");
    EXPECT_EQ(test.model.state(), IndicatorState::hidden());
    EXPECT_FALSE(test.model.styleButton().isOpen);
    EXPECT_FALSE(test.model.chipsScheduled());
}

TEST(IndicatorModel, ReadyChipsRunOutOnceAfterFiveSeconds)
{
    ModelUnderTest test;
    test.showReadyChips();
    EXPECT_TRUE(test.model.chipsScheduled());
    test.advance(4.9);
    EXPECT_EQ(test.timeouts, 0);
    // 4.9 + 0.1 reaches the full five seconds, and the timeout is reported.
    test.advance(0.1);
    EXPECT_EQ(test.timeouts, 1);
    EXPECT_FALSE(test.model.styleButton().timer.isRunning());
    // Ten more seconds show that a finished countdown does not start again.
    test.advance(10);
    EXPECT_EQ(test.timeouts, 1);
}

TEST(IndicatorModel, AnEarlyFireCountsOnlyWithinTheTolerance)
{
    // Work that runs a little before the deadline: within 0.01 s it is the
    // end of the countdown, earlier it waits for the rest.
    for (const auto& [early, runsOut] : {std::pair {0.005, true}, std::pair {0.5, false}}) {
        // Lends only its clock. The model being tested is the one below, whose scheduler just
        // collects each delay with its work, so the test decides when the work runs.
        ModelUnderTest test;
        std::vector<std::pair<Seconds, std::function<void()>>> jobs;
        IndicatorModel model(
            CharacterManifest {}, [&test] { return test.now(); },
            [&jobs](Seconds delay, std::function<void()> work) { jobs.emplace_back(delay, std::move(work)); });
        int timeouts = 0;
        model.onChipsTimeout = [&] { ++timeouts; };
        model.setState(IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::ready()));
        model.startChips();
        ASSERT_EQ(jobs.size(), 1U);
        // Sets the clock directly. With 0.5 it stands at 4.5 s, too early to end; with 0.005 it
        // stands at 4.995 s, which is within the tolerance.
        test.elapsed = Seconds(5 - early);
        jobs.back().second();
        EXPECT_EQ(timeouts, runsOut ? 1 : 0) << early;
        // Work that came too early schedules itself once more, which adds the second job.
        EXPECT_EQ(jobs.size(), runsOut ? 1U : 2U) << early;
        if (!runsOut) {
            // The new delay is only the time left, 0.5 s, not another full five seconds. The
            // margin absorbs rounding when seconds are converted to clock ticks.
            EXPECT_NEAR(jobs.back().first.count(), early, 1e-6);
        }
    }
}

TEST(IndicatorModel, TheOpenMenuFreezesTheCountdown)
{
    ModelUnderTest test;
    test.showReadyChips();
    test.advance(2);
    test.model.toggleStyleMenu();
    ASSERT_TRUE(test.model.styleButton().isOpen);
    EXPECT_FALSE(test.model.chipsScheduled());
    // After 2 of 5 seconds, 3 are left, and 3/5 is 0.6. The value stays there while the menu is
    // open, however far the clock moves.
    EXPECT_DOUBLE_EQ(test.model.chipsFraction(test.now()), 0.6);
    test.advance(10);
    EXPECT_DOUBLE_EQ(test.model.chipsFraction(test.now()), 0.6);
    EXPECT_EQ(test.timeouts, 0);

    // Closing the menu resumes with the 3 s that were left, so the timeout comes after 2.9 + 0.1
    // and not after a fresh five seconds.
    test.model.toggleStyleMenu();
    EXPECT_FALSE(test.model.styleButton().isOpen);
    EXPECT_DOUBLE_EQ(test.model.chipsFraction(test.now()), 0.6);
    test.advance(2.9);
    EXPECT_EQ(test.timeouts, 0);
    test.advance(0.1);
    EXPECT_EQ(test.timeouts, 1);
    EXPECT_EQ(test.menuChanges, (std::vector<bool> {true, false}));
}

TEST(IndicatorModel, TheMenuOpensOnlyForReadyChips)
{
    ModelUnderTest test;
    test.model.setState(IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::switched()));
    // Switched chips do not offer the menu, so the toggle is ignored and onStyleMenu is not
    // called.
    test.model.toggleStyleMenu();
    EXPECT_FALSE(test.model.styleButton().isOpen);
    EXPECT_TRUE(test.menuChanges.empty());

    // A chips countdown started while the menu is open is held at once.
    test.showReadyChips();
    test.model.toggleStyleMenu();
    test.model.startChips();
    EXPECT_TRUE(test.model.styleButton().timer.held);
    // Held from its first moment, the new countdown is still full.
    EXPECT_DOUBLE_EQ(test.model.chipsFraction(test.now()), 1);
}

TEST(IndicatorModel, ChoosingAChipClosesTheMenuAndAppliesOnlyAChange)
{
    ModelUnderTest test;
    test.model.setTransforms({{"polish", "Polish"}});
    test.showReadyChips(ResultChip::transform("polish"));
    test.model.toggleStyleMenu();
    test.model.setHover(PillHover::menuRow(ResultChip::transform("polish")), true);

    // This chip is already applied, so choosing it only closes the menu, clears the hover and lets
    // the countdown go on; onApplyChip is not called.
    test.model.applyChip(ResultChip::transform("polish"));
    EXPECT_FALSE(test.model.styleButton().isOpen);
    EXPECT_FALSE(test.model.hover().has_value());
    EXPECT_TRUE(test.applied.empty());
    EXPECT_TRUE(test.model.chipsScheduled());

    test.model.applyChip(ResultChip::asSpoken());
    EXPECT_EQ(test.applied, std::vector<ResultChip> {ResultChip::asSpoken()});

    // Nothing is applied while a chip is being rewritten.
    test.model.setState(
        IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::rewriting(ResultChip::transform("polish"))));
    // The chip differs from the applied one, so the rewriting phase alone is what blocks it.
    test.model.applyChip(ResultChip::transform("polish"));
    EXPECT_EQ(test.applied.size(), 1U);
}

TEST(IndicatorModel, APressOnTheIconIsUsedUpOnlyByAnOpenMenu)
{
    ModelUnderTest test;
    test.showReadyChips();
    // The result tells the caller whether the press was used up. With no menu open it is false, so
    // the press remains free for the icon's own action.
    EXPECT_FALSE(test.model.pressOnIcon());
    test.model.toggleStyleMenu();
    EXPECT_TRUE(test.model.pressOnIcon());
    EXPECT_FALSE(test.model.styleButton().isOpen);
    EXPECT_TRUE(test.model.chipsScheduled());

    // Dropping the menu leaves the countdown as it is.
    test.model.toggleStyleMenu();
    // Unlike a toggle or a press on the icon, dropping the menu does not resume the countdown, so
    // a caller that wants it to run on has to see to that itself.
    test.model.dropStyleMenu();
    EXPECT_FALSE(test.model.styleButton().isOpen);
    EXPECT_TRUE(test.model.styleButton().timer.held);
}

TEST(IndicatorModel, StoppingTheChipsDropsTheirWork)
{
    ModelUnderTest test;
    test.showReadyChips();
    test.advance(1);
    test.model.stopChips();
    EXPECT_FALSE(test.model.chipsScheduled());
    // Stopping keeps the time left: 4 of 5 seconds, or 0.8. The ten seconds that follow bring no
    // timeout.
    EXPECT_DOUBLE_EQ(test.model.chipsFraction(test.now()), 0.8);
    test.advance(10);
    EXPECT_EQ(test.timeouts, 0);
}

TEST(IndicatorModel, WorkOutlivingTheModelDoesNothing)
{
    // Lives outside the inner block so that the scheduled work outlasts the model. When the work
    // runs after five seconds it must notice that the model is gone and not touch it.
    test::ManualTimers timers;
    {
        IndicatorModel model(CharacterManifest {}, systemNow(), timers.after());
        model.setState(IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::ready()));
        model.startChips();
    }
    // Destroying the model does not remove its work from the timers, so one job is still waiting.
    EXPECT_EQ(timers.waiting(), 1U);
    timers.advance(Seconds(6));
    EXPECT_EQ(timers.waiting(), 0U);
}

TEST(IndicatorModel, LeavingOnePillKeepsTheHoverAnotherJustTook)
{
    ModelUnderTest test;
    const PillHover first = PillHover::menuRow(ResultChip::asSpoken());
    const PillHover second = PillHover::menuRow(ResultChip::transform("polish"));
    test.model.setHover(first, true);
    test.model.setHover(second, true);
    // When the pointer moves between pills, the new one may report its entry before the old one
    // reports the exit. A leave therefore clears the hover only if it still belongs to the pill
    // that is left.
    test.model.setHover(first, false);
    EXPECT_EQ(test.model.hover(), second);
    test.model.setHover(second, false);
    EXPECT_FALSE(test.model.hover().has_value());

    // Hovers are compared by kind and by payload, so two actions on one notice do not light up
    // together.
    EXPECT_NE(PillHover::action(NoticeAction::undo), PillHover::action(NoticeAction::cancel));
    EXPECT_NE(PillHover::styleButton(), PillHover::updateChip());
}

TEST(IndicatorModel, ControlsShowWhileHoveringOrLateIntoADictation)
{
    ModelUnderTest test;
    test.model.setHovering(true);
    EXPECT_FALSE(test.model.controlsShown()) << "hidden has no controls, even while hovering";
    test.model.setState(IndicatorState::processing());
    EXPECT_FALSE(test.model.controlsShown());

    test.model.setState(IndicatorState::listening());
    EXPECT_TRUE(test.model.controlsShown());
    test.model.setHovering(false);
    // The dictation starts now and the pointer is away, so time alone decides: hidden at 1139 s,
    // shown at 1140 s.
    test.model.setListeningSince(test.now());
    EXPECT_FALSE(test.model.controlsShown());
    test.advance(1139);
    EXPECT_FALSE(test.model.controlsShown());
    test.advance(1);
    EXPECT_TRUE(test.model.controlsShown());

    // The time is back at zero and nothing hovers, so it is the warning state itself that shows
    // the controls.
    test.model.setListeningSince(test.now());
    test.model.setState(IndicatorState::listeningLockedWarning());
    EXPECT_TRUE(test.model.controlsShown());
}

TEST(IndicatorModel, LayoutChangesOnlyWhenAFlagChanges)
{
    ModelUnderTest test;
    int layouts = 0;
    std::vector<IndicatorModel::Field> published;
    test.model.onLayoutChange = [&] { ++layouts; };
    test.model.onPublish = [&](IndicatorModel::Field field) { published.push_back(field); };
    // The flag is false already: the write is published, but the layout does not change.
    test.model.setHovering(false);
    test.model.setWandOpen(false);
    EXPECT_EQ(layouts, 0);
    EXPECT_EQ(published.size(), 2U) << "every write is published, equal or not";
    test.model.setHovering(true);
    test.model.setWandOpen(true);
    EXPECT_EQ(layouts, 2);
}

TEST(IndicatorModel, RestHoverAndCreatorTag)
{
    ModelUnderTest test;
    test.model.setOverIcon(true);
    EXPECT_TRUE(test.model.restHover());
    test.model.setDragging(true);
    EXPECT_FALSE(test.model.restHover());
    test.model.setDragging(false);
    // This is a copy, so clearing atRest reaches the model only through setFrame. The pointer is
    // still over the icon and no longer dragging, which leaves the moving frame as the only reason
    // for the hover to end.
    IndicatorFrame moving = test.model.frame();
    moving.atRest = false;
    test.model.setFrame(moving);
    EXPECT_FALSE(test.model.restHover());

    test.model.setCreatorMode(true);
    EXPECT_FALSE(test.model.creatorTagShown());
    for (const IndicatorState& state :
        {IndicatorState::listening(), IndicatorState::listeningLocked(), IndicatorState::listeningLockedWarning(),
            IndicatorState::command(), IndicatorState::warning(NoticeKind::timeLeft)}) {
        test.model.setState(state);
        EXPECT_TRUE(test.model.creatorTagShown());
    }
    // The same notice kind showed the tag as a warning just before; as a plain notice it does not
    // count as dictating.
    test.model.setState(IndicatorState::notice(NoticeKind::timeLeft));
    EXPECT_FALSE(test.model.creatorTagShown());
}

TEST(IndicatorModel, RestHintFollowsTheTalkShortcut)
{
    ModelUnderTest test;
    std::string talk;
    // Captures talk by reference, so assigning to it later changes what the source returns.
    test.model.talkSource = [&](bool) { return talk; };
    // The result says whether the hint text changed. A second refresh with the same shortcut gives
    // false, and a new shortcut gives true again.
    EXPECT_TRUE(test.model.refreshRestHint());
    EXPECT_EQ(test.model.restHint(), L10n::t(K::restHintClick, Lang::en));
    EXPECT_FALSE(test.model.refreshRestHint());
    talk = "Right Alt";
    EXPECT_TRUE(test.model.refreshRestHint());
    EXPECT_EQ(test.model.restHint(), L10n::restHint("Right Alt", Lang::en));

    // The default source names the default talk shortcut.
    ModelUnderTest fresh;
    fresh.model.refreshRestHint();
    EXPECT_NE(fresh.model.restHint(), L10n::t(K::restHintClick, Lang::en));
}

TEST(IndicatorModel, NamesChips)
{
    ModelUnderTest test;
    // The second entry reuses a built-in id to show that the built-in name wins: "polish" stays
    // "Polish", while "custom-1" takes its name from this list.
    test.model.setTransforms({{"custom-1", "Tweet"}, {"polish", "Ignored"}});
    EXPECT_EQ(test.model.chipName(ResultChip::asSpoken()), "As spoken");
    EXPECT_EQ(test.model.chipName(ResultChip::transform("polish")), "Polish");
    EXPECT_EQ(test.model.chipName(ResultChip::transform("prompt_engineer")), "Prompt Engineer");
    EXPECT_EQ(test.model.chipName(ResultChip::transform("fusha")), "Formal Arabic");
    EXPECT_EQ(test.model.chipName(ResultChip::transform("list")), L10n::t(K::againList, Lang::en));
    EXPECT_EQ(test.model.chipName(ResultChip::transform("custom-1")), "Tweet");
    // An id that is neither built in nor in the list is shown as it is, so a chip is never without
    // a label.
    EXPECT_EQ(test.model.chipName(ResultChip::transform("custom-9")), "custom-9");
    test.model.setLang(Lang::ar);
    EXPECT_EQ(test.model.chipName(ResultChip::asSpoken()), "كما قلتها");
    EXPECT_EQ(test.model.chipName(ResultChip::transform("fusha")), "فصحى");

    // Two transforms make three chips, and the first transform sits at index 1, because one chip
    // comes before them.
    EXPECT_EQ(test.model.chipRow().chips.size(), 3U);
    EXPECT_EQ(test.model.chipRow().chips[1], ResultChip::transform("custom-1"));
}

TEST(IndicatorModel, ThePickerRefreshesWhenOpenedAndClosesBeforeReporting)
{
    ModelUnderTest test;
    test.model.transformsSource = [] { return std::vector<IndicatorModel::Transform> {{"polish", "Polish"}}; };
    test.model.autoApplySource = [] { return std::optional<std::string>("polish"); };
    // Opening the picker asks both sources again, which is how the list and the current choice get
    // here without a call to a setter.
    test.model.toggleWand();
    EXPECT_TRUE(test.model.wandOpen());
    EXPECT_EQ(test.model.transforms().size(), 1U);
    EXPECT_EQ(test.model.autoApplyTransform(), "polish");

    // Choosing a row: set, close, then the callback, which sees both done.
    std::vector<std::string> order;
    // Set only after the picker was opened, so that the opening, which also changes the layout, is
    // not recorded as a close.
    test.model.onLayoutChange = [&] { order.push_back("close"); };
    // Runs last and checks that the choice is stored and the picker closed, so a handler that
    // reads the model sees the final state.
    test.model.onAutoApply = [&](const std::optional<std::string>& id) {
        EXPECT_FALSE(id.has_value());
        EXPECT_FALSE(test.model.wandOpen());
        EXPECT_FALSE(test.model.autoApplyTransform().has_value());
        order.push_back("callback");
    };
    test.model.onPublish = [&](IndicatorModel::Field field) {
        // Closing the picker publishes a field too, so the filter keeps just the write of the
        // choice.
        if (field == IndicatorModel::Field::autoApplyTransform)
            order.push_back("set");
    };
    test.model.chooseAutoApply(std::nullopt);
    EXPECT_EQ(order, (std::vector<std::string> {"set", "close", "callback"}));
}

} // namespace
} // namespace zorvi
