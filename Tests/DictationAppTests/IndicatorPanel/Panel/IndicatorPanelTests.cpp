/*
 * Runs a whole IndicatorPanel against a desktop, clock and settings store supplied by the test,
 * and checks when it shows, hides, moves and reacts to the pointer. The panel asks for the time,
 * screens, pointer and caret through functions that read the fixture's fields, so a test changes a
 * field and the panel sees it at its next look. Delayed work goes into a queue that runs only when
 * the test advances the clock; the character's animation moves only through step(). Some answers
 * still arrive through the real event loop, and for these the tests settle or wait in real time.
 */
#include "IndicatorPanel/Panel/IndicatorPanel.h"

#include "AppTestSupport/EventLoop.h"
#include "IndicatorPanel/Look/CharacterFrames.h"
#include "IndicatorPlacement/IndicatorPosition.h"
#include "Models/IndicatorModelObject.h"
#include "Notices/NoticeKind.h"
#include "Notices/NoticePolicy.h"
#include "Twins/InMemoryDefaults.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

namespace zorvi::app {
namespace {

// Time that moves only when the test moves it, and the panel's delayed work on it.
struct PanelClock {
    // An arbitrary fixed start; the tests only depend on how far the clock moves from it.
    TimePoint now = std::chrono::sys_days {std::chrono::year {2026} / 11 / 2};
    // Sorted by due time. Jobs due at the same moment are kept in the order they were added.
    std::multimap<TimePoint, std::function<void()>> jobs;

    void advance(double seconds)
    {
        const TimePoint until = now + std::chrono::duration_cast<TimePoint::duration>(Seconds(seconds));
        // The first job is looked up afresh on each turn, so work added by a job runs in the same
        // advance if it is due in time. With advance(1), a job at 0.4 s that asks for another 0.5
        // s later runs both, at 0.4 and 0.9.
        while (!jobs.empty() && jobs.begin()->first <= until) {
            // Taken out of the map before it runs, since the job may add to the map itself.
            auto job = jobs.extract(jobs.begin());
            // The clock stands at the job's due time while it runs, so delays it asks for count
            // from there and not from the end of the advance.
            now = job.key();
            job.mapped()();
        }
        // Reached also when no job was due, so the time passes in full.
        now = until;
    }
};

// One panel on a fake 1280 × 800 screen whose lowest 30 pixels are a panel bar.
struct PanelUnderTest {
    PanelClock clock;
    std::shared_ptr<InMemoryDefaults> defaults = std::make_shared<InMemoryDefaults>();
    // Read through a function, so a test may add a screen or change its scale after the panel is
    // built.
    std::vector<IndicatorScreen> screens {
        IndicatorScreen {.frame = {0, 0, 1280, 800}, .available = {0, 0, 1280, 770}, .scale = 1, .id = 1},
    };
    Point pointer {640, 400};
    std::optional<Rect> caret;
    // The desktop's raw pointer events, told by hand.
    struct FakePointerWatch final : PointerWatch {
        PointerWatch::Callbacks callbacks;
        bool keys {false};
        // Starts as armed. A test clears it to see whether the panel asks for the next move
        // through watchMoves().
        bool moves {true};
        void watchKeys(bool on) override { keys = on; }
        void watchMoves() override { moves = true; }
    };
    // Weak, so the fixture does not keep the watch alive: lock() succeeds only while the panel
    // holds it.
    std::weak_ptr<FakePointerWatch> watch;
    // Declared last and so destroyed first, while the clock, screens and caret its functions refer
    // to still exist. Those functions capture this, so the fixture must not be copied or moved.
    std::unique_ptr<IndicatorPanel> panel;

    PanelUnderTest()
    {
        panel = std::make_unique<IndicatorPanel>(IndicatorPanel::Setup {
            .defaults = defaults,
            .frames = &CharacterFrames::shared(),
            .now = [this] { return clock.now; },
            .after =
                [this](Seconds delay, std::function<void()> work) {
                    // Nothing is started here; the work waits in the clock's queue under its due
                    // time until advance() reaches it.
                    clock.jobs.emplace(clock.now + std::chrono::duration_cast<TimePoint::duration>(delay),
                        std::move(work));
                },
            .desktop =
                IndicatorDesktop {
                    .screens = [this] { return screens; },
                    .pointer = [this] { return pointer; },
                    .caret = [this] { return caret; },
                    .watchPointer =
                        [this](PointerWatch::Callbacks callbacks) -> std::shared_ptr<PointerWatch> {
                        auto made = std::make_shared<FakePointerWatch>();
                        made->callbacks = std::move(callbacks);
                        watch = made;
                        return made;
                    },
                },
            .diagnostics = Diagnostics::silent(),
        });
        // The panel's first look at its visibility comes through the event loop.
        test::settle(20);
    }

    IndicatorModel& model() { return panel->model().model(); }
    const IndicatorState& state() { return model().state(); }

    // Lets the character finish its animation.
    void rest()
    {
        // At most 400 steps of 1/60 s, about 6.7 s, and fewer if the character rests sooner. The
        // panel's clock advances too, so holds may run out on the way. Running out of steps is no
        // failure here; the expectations that follow would show it.
        for (int i = 0; i < 400 && !model().frame().atRest; ++i) {
            clock.advance(1.0 / 60);
            panel->step();
        }
    }
};

TEST(IndicatorPanelTest, passingStatesHideAfterTheirHold)
{
    const Notice notice(NoticeKind::noInternet);
    const struct {
        IndicatorState state;
        double hold;
    } cases[] {
        {IndicatorState::done(false), 0.7},
        {IndicatorState::snippet("sig"), 1.5},
        {IndicatorState::learned("teh", "the"), 3},
        {IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::switched()), 3},
        {IndicatorState::notice(notice), 4},
    };
    for (const auto& entry : cases) {
        PanelUnderTest t;
        t.panel->present(entry.state);
        // Checked 0.01 s before and 0.01 s after the hold, which pins it closely: for 0.7 s the
        // state must be there at 0.69 and gone at 0.71.
        t.clock.advance(entry.hold - 0.01);
        EXPECT_EQ(t.state(), entry.state) << entry.hold;
        t.clock.advance(0.02);
        EXPECT_EQ(t.state(), IndicatorState::hidden()) << entry.hold;
    }
}

TEST(IndicatorPanelTest, statesOfADictationStayUntilReplaced)
{
    PanelUnderTest t;
    t.panel->present(IndicatorState::listening());
    // Far longer than the longest hold of the passing states, which is 4 s.
    t.clock.advance(60);
    EXPECT_EQ(t.state(), IndicatorState::listening());
    t.panel->present(IndicatorState::processing());
    t.clock.advance(60);
    EXPECT_EQ(t.state(), IndicatorState::processing());
}

TEST(IndicatorPanelTest, aNoticeOfferedWhileSettlingComesUpAfterTheQuietTime)
{
    PanelUnderTest t;
    t.panel->present(IndicatorState::done(false));
    // Exactly the hold of the done state, so the hide has just happened and the quiet time starts
    // now.
    t.clock.advance(0.7);
    ASSERT_EQ(t.state(), IndicatorState::hidden());
    ASSERT_TRUE(t.panel->settling());

    const Notice notice(NoticeKind::noInternet);
    // The offer is accepted although nothing is shown yet: the notice is kept until the quiet time
    // ends.
    EXPECT_TRUE(t.panel->offer(notice, NoticePolicy::always));
    EXPECT_EQ(t.state(), IndicatorState::hidden()) << "nothing comes up in the 0.4 s after a hide";
    t.clock.advance(0.39);
    EXPECT_EQ(t.state(), IndicatorState::hidden());
    // 0.39 + 0.02 = 0.41 s after the hide, just past the 0.4 s.
    t.clock.advance(0.02);
    EXPECT_EQ(t.state(), IndicatorState::notice(notice));
}

TEST(IndicatorPanelTest, anotherStateEndsTheNoticeOnScreenAndWithdrawingItHides)
{
    PanelUnderTest t;
    t.clock.advance(1);
    const Notice first(NoticeKind::noInternet);
    ASSERT_TRUE(t.panel->offer(first, NoticePolicy::always));
    ASSERT_EQ(t.state(), IndicatorState::notice(first));
    t.panel->present(IndicatorState::listening());
    // The notice queue must let go of its current notice when another state takes the screen, not
    // only when the hold runs out.
    EXPECT_FALSE(t.panel->notices().current());

    t.panel->hideNow();
    // Longer than the quiet time after a hide, so the second offer comes up at once and there is
    // something to withdraw.
    t.clock.advance(1);
    ASSERT_TRUE(t.panel->offer(first, NoticePolicy::always));
    t.panel->withdraw(first);
    EXPECT_EQ(t.state(), IndicatorState::hidden());
}

TEST(IndicatorPanelTest, hidingForAnHourOffersUndoOnTheFirstTwoUsesOnly)
{
    PanelUnderTest t;
    const IndicatorState undoNotice = IndicatorState::notice(Notice(NoticeKind::hiddenForAnHour));
    for (int use = 1; use <= 3; ++use) {
        t.panel->hideForAnHour();
        if (use <= 2)
            EXPECT_EQ(t.state(), undoNotice) << use;
        else
            EXPECT_EQ(t.state(), IndicatorState::hidden()) << use;
        // Takes the notice down and lets the quiet time pass, so that the next use starts from the
        // same place.
        t.panel->hideNow();
        t.clock.advance(1);
    }
    EXPECT_EQ(t.panel->hideState().undoNoticesShown, 2);
    // Decoded from the settings store, which shows that the hour is saved and not merely held in
    // memory.
    EXPECT_TRUE(HideForAnHour::decode(*t.defaults->data(HideForAnHour::storageKey))->isHidden(t.clock.now));

    t.rest();
    EXPECT_FALSE(t.panel->isOnScreen()) << "the resting character leaves for the hour";
    // The last hide was at least a second ago by now, so a further 3600 s is certain to pass its
    // end.
    t.clock.advance(3600);
    EXPECT_TRUE(t.panel->isOnScreen()) << "and comes back once the hour is over";
}

TEST(IndicatorPanelTest, theUndoButtonBringsTheCharacterBackAtOnce)
{
    PanelUnderTest t;
    t.panel->hideForAnHour();
    // Called directly on the model, as the notice's button would do; the panel installed this
    // callback itself.
    t.model().onNoticeAction(NoticeAction::undo);
    t.rest();
    EXPECT_FALSE(t.panel->hideState().isHidden(t.clock.now));
    EXPECT_TRUE(t.panel->isOnScreen());
}

TEST(IndicatorPanelTest, withoutAlwaysVisibleTheWindowLeavesOnceTheCharacterRests)
{
    PanelUnderTest t;
    t.defaults->set(IndicatorPrefs::alwaysVisibleKey, false);
    // The panel was built before the setting changed, so it has to be told to read its preferences
    // again.
    t.panel->reloadPrefs();
    t.rest();
    EXPECT_FALSE(t.panel->isOnScreen());
    t.panel->present(IndicatorState::listening());
    EXPECT_TRUE(t.panel->isOnScreen()) << "a dictation shows the window";
    t.panel->present(IndicatorState::hidden());
    t.rest();
    EXPECT_FALSE(t.panel->isOnScreen());
}

// Where the character's centre sits for each saved edge, on a screen whose usable area ends at 770.
TEST(IndicatorPanelTest, theCharacterSitsAtItsSavedEdge)
{
    // The numbers follow from a gap of 24 and a character of 60 × 35. At the bottom the centre is
    // at 770 - 24 - 17.5 = 728.5, at the left edge at 24 + 30 = 54. The offset counts from the
    // middle of the edge: 300 gives 640 + 300 = 940, and 100 on the right edge gives 385 + 100 =
    // 485.
    const struct {
        IndicatorPosition position;
        Point centre;
        bool waveRight;
    } cases[] {
        // The middle counts as the left half: the wave goes right.
        {{IndicatorEdge::bottom, 0}, {640, 770 - 24 - 17.5}, true},
        {{IndicatorEdge::bottom, 300}, {940, 770 - 24 - 17.5}, false},
        {{IndicatorEdge::left, 0}, {24 + 30, 385}, true},
        {{IndicatorEdge::right, 100}, {1280 - 24 - 30, 485}, false},
    };
    for (const auto& entry : cases) {
        PanelUnderTest t;
        // Saved before place(), which is where the position is read.
        t.defaults->set(IndicatorPlacement::positionKey, *entry.position.encoded());
        t.panel->place();
        const Point centre = t.panel->iconCentre();
        EXPECT_NEAR(centre.x, entry.centre.x, 0.01) << int(entry.position.edge);
        EXPECT_NEAR(centre.y, entry.centre.y, 0.01) << int(entry.position.edge);
        EXPECT_EQ(t.model().waveRight(), entry.waveRight);
        // The window puts the character 58 points from its open side and 50 above its bottom.
        const QRect frame = t.panel->window().geometry();
        // QRect::bottom() is the last row inside, hence the + 1. At the bottom edge 728.5 + 50 =
        // 778.5 rounds to 779, so the window reaches below the usable area although the character
        // does not.
        EXPECT_EQ(frame.bottom() + 1, int(std::lround(centre.y + 50)));
        // The open side is the one away from the wave: for centre 640 the window starts at 582,
        // for centre 940 with the wave on the left it ends at 998.
        if (entry.waveRight)
            EXPECT_EQ(frame.left(), int(std::lround(centre.x - 58)));
        else
            EXPECT_EQ(frame.right() + 1, int(std::lround(centre.x + 58)));
    }
}

TEST(IndicatorPanelTest, onlyTheCharacterAndItsControlsTakeThePointer)
{
    PanelUnderTest t;
    ASSERT_TRUE(t.panel->isOnScreen());
    const QRect frame = t.panel->window().geometry();
    // The input region is in window coordinates, so the window's origin is taken off the screen
    // position.
    const QPoint centre(int(t.panel->iconCentre().x) - frame.x(), int(t.panel->iconCentre().y) - frame.y());
    const auto taken = [&](QPoint at) {
        return std::any_of(t.panel->inputRegion().begin(), t.panel->inputRegion().end(),
            [&](const QRect& rect) { return rect.contains(at); });
    };
    EXPECT_TRUE(taken(centre));
    EXPECT_FALSE(taken(QPoint(1, 1))) << "the window's empty corner lets clicks through";
    // The character reaches only 17.5 below its centre and the window 50, so this point is inside
    // the window but must not take the pointer.
    EXPECT_FALSE(taken(centre + QPoint(0, 30))) << "below the character";
}

// Without a compositor the window shows exactly its shape, so the shape is
// the painted pixels' outline: no clickable band, wave box or card corner
// beyond the ink, which would show black.
TEST(IndicatorPanelTest, theVisibleShapeIsWhatThePanelPaints)
{
    PanelUnderTest t;
    t.panel->present(IndicatorState::listening());
    t.model().setHovering(true);
    IndicatorFrame frame = t.model().frame();
    // The frame is written by hand, without running the animation, so that there is an opaque
    // character and a wave of known bars to paint.
    frame.atRest = false;
    frame.opacity = 1;
    frame.wave = {0.2F, 0.9F, 0.5F};
    t.model().setFrame(frame);
    test::settle(20);
    const std::vector<IndicatorState> states {
        IndicatorState::listening(), IndicatorState::notice(Notice::server("The service is busy right now."))};
    // One state with the control capsule and one with a card, since both have rounded outlines
    // that a plain rectangle would miss.
    for (const IndicatorState& state : states) {
        t.panel->present(state);
        test::settle(20);
        const QImage painted = t.panel->window().grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // Pixels are compared one to one below, which works only if the picture has as many pixels
        // as the window has points, that is at a device pixel ratio of 1.
        ASSERT_EQ(painted.size(), t.panel->window().size());
        const QRegion shape = t.panel->visibleShape();
        int shown = 0;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                // A region knows only in or out, so soft edges are cut at half opacity: alpha 127
                // is outside, 128 inside.
                const bool ink = qAlpha(painted.pixel(x, y)) >= 128;
                // Both directions count: a painted pixel left out of the shape fails, and so does
                // a shape pixel with no paint.
                ASSERT_EQ(shape.contains(QPoint(x, y)), ink) << "at " << x << "," << y;
                shown += ink ? 1 : 0;
            }
        }
        // An empty window with an empty shape would pass the loop, so some ink is required.
        EXPECT_GT(shown, 400) << "the character at least";
    }
}

TEST(IndicatorPanelTest, aRestingPanelSleepsUntilThePointerMovesAndFollowsItToAnotherDisplay)
{
    PanelUnderTest t;
    t.screens.push_back(
        IndicatorScreen {.frame = {1280, 0, 1920, 1080}, .available = {1280, 0, 1920, 1080}, .scale = 1, .id = 2});
    t.rest();
    ASSERT_TRUE(t.panel->isOnScreen());
    test::settle(20);
    EXPECT_FALSE(t.panel->timersRunning()) << "no timer wakes a resting panel under a resting pointer";
    const std::shared_ptr<PanelUnderTest::FakePointerWatch> watch = t.watch.lock();
    ASSERT_TRUE(watch);
    EXPECT_FALSE(watch->keys) << "typing elsewhere does not wake it";

    t.pointer = {2000, 500};
    // The watch tells of a move once, then waits to be asked again.
    watch->moves = false;
    // Told by hand, after the pointer field was changed: the callback carries no position, and the
    // panel reads the pointer itself.
    watch->callbacks.moved();
    EXPECT_TRUE(t.panel->timersRunning()) << "one look at the display, a moment after the move";
    // Lets the delayed look come due; without it the work would stay in the queue.
    t.clock.advance(1.0);
    ASSERT_TRUE(test::waitUntil([&] { return t.panel->iconCentre().x > 1280; }, 3000));
    EXPECT_TRUE(watch->moves) << "after the look the next move is heard";
    // The second display starts at 1280 and is 1920 wide, so its middle is 1280 + 960 = 2240.
    EXPECT_NEAR(t.panel->iconCentre().x, 1280 + 960, 0.01) << "the middle of the other display's bottom edge";
    EXPECT_FALSE(t.panel->timersRunning());

    // A dictation reads the caret every half second; its end lets the panel sleep again.
    t.panel->present(IndicatorState::listening());
    // Presenting alone starts the timer, without any move of the pointer.
    EXPECT_TRUE(t.panel->timersRunning());
    t.panel->present(IndicatorState::hidden());
    t.rest();
    EXPECT_FALSE(t.panel->timersRunning());
}

// Shown only over what no dictation needs: never over listening or the result chips.
TEST(IndicatorPanelTest, showIfIdleLeavesADictationAlone)
{
    const Notice imported = Notice::profileImported(ImportCounts {});
    const IndicatorState chips = IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::ready());
    const struct {
        IndicatorState before;
        bool replaced;
    } cases[] {
        {IndicatorState::hidden(), true},
        {IndicatorState::done(false), true},
        {IndicatorState::notice(Notice(NoticeKind::noInternet)), true},
        {IndicatorState::listening(), false},
        {IndicatorState::processing(), false},
        {chips, false},
    };
    // A new panel for each case, so no hold or quiet time carries over from the one before.
    for (const auto& entry : cases) {
        PanelUnderTest t;
        t.panel->present(entry.before);
        t.panel->showIfIdle(IndicatorState::notice(imported));
        test::settle(20);
        // The index of the case comes from pointer arithmetic on the array, which needs entry to
        // be a reference and not a copy.
        EXPECT_EQ(t.state() == IndicatorState::notice(imported), entry.replaced) << "case " << (&entry - cases);
        if (!entry.replaced) {
            // Being refused must leave the earlier state exactly as it was, not merely keep the
            // notice away.
            EXPECT_EQ(t.state(), entry.before);
        }
    }
}

TEST(IndicatorPanelTest, aPressMovedThreePointsOrLessIsAClick)
{
    PanelUnderTest t;
    int starts = 0;
    t.panel->onStartHandsFree = [&] { ++starts; };
    const QPoint before = t.panel->window().pos();
    t.pointer = t.panel->iconCentre();
    // iconPress(false) stands for the button being down, both at the press and at moves while it
    // is held; true is the release.
    t.panel->iconPress(false);
    // Two points each way is a distance of about 2.83, still within the 3 allowed.
    t.pointer = {t.pointer.x + 2, t.pointer.y + 2};
    t.panel->iconPress(false);
    EXPECT_EQ(t.panel->window().pos(), before);
    t.panel->iconPress(true);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(t.defaults->data(IndicatorPlacement::positionKey)) << "a click saves no position";
}

TEST(IndicatorPanelTest, aDragDroppedByTheLeftEdgeSavesTheLeftEdge)
{
    PanelUnderTest t;
    int starts = 0;
    t.panel->onStartHandsFree = [&] { ++starts; };
    const Point start = t.panel->iconCentre();
    t.pointer = start;
    t.panel->iconPress(false);
    // Three across and one down is about 3.16, just over the limit.
    t.pointer = {start.x + 3, start.y + 1};
    t.panel->iconPress(false);
    EXPECT_TRUE(t.model().dragging()) << "a move of more than 3 points is a drag";
    // Drop the character near the left edge, 100 points above the screen's middle.
    t.pointer = {40, 285};
    // The character was taken at its centre, so the pointer is where its centre is dropped: 40
    // from the left side, much closer than any other edge.
    t.panel->iconPress(false);
    t.panel->iconPress(true);
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(t.model().dragging());

    const IndicatorPosition saved = IndicatorPosition::decode(t.defaults->data(IndicatorPlacement::positionKey));
    EXPECT_EQ(saved.edge, IndicatorEdge::left);
    // The offset is signed and counts from the middle of the usable height, 770 / 2 = 385, so a
    // drop above it is negative: -100.
    EXPECT_NEAR(saved.offset, 285 - 385, 1);
    const auto stored = t.defaults->data(IndicatorPlacement::positionKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(nlohmann::json::parse(stored->begin(), stored->end())["edge"], "left");
    // The window snaps: the character 24 points from the edge, the wave on its right.
    EXPECT_NEAR(t.panel->iconCentre().x, 24 + 30, 0.01);
    // The position saved on the drop is also applied at once, without a call to place().
    EXPECT_TRUE(t.model().waveRight());
}

TEST(IndicatorPanelTest, aClickOnTheCharacterFollowsTheStateAndTheCancelWindow)
{
    struct Calls {
        int start = 0, cancel = 0, stopHeld = 0, stopHandsFree = 0;
        // Compares all the counters, so a call that was not expected fails the row just as a
        // missing one does.
        bool operator==(const Calls&) const = default;
    };
    // Listening appears at 0.3 s and at 0.6 s because the same click means cancel early on and
    // stop later; the limit lies between the two. Expected counters that are not named are zero,
    // so {} means that the click does nothing.
    const struct {
        IndicatorState state;
        double after;
        Calls expected;
    } cases[] {
        {IndicatorState::listening(), 0.3, {.cancel = 1}},
        {IndicatorState::listening(), 0.6, {.stopHeld = 1}},
        {IndicatorState::listeningLocked(), 0.3, {.cancel = 1}},
        {IndicatorState::listeningLocked(), 0.6, {.stopHandsFree = 1}},
        {IndicatorState::processing(), 0.6, {}},
        {IndicatorState::command(), 0.6, {}},
        {IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::ready()), 0.6, {.start = 1}},
        {IndicatorState::hidden(), 0.6, {.start = 1}},
    };
    int row = 0;
    for (const auto& entry : cases) {
        PanelUnderTest t;
        Calls calls;
        t.panel->onStartHandsFree = [&] { ++calls.start; };
        t.panel->onStopHeld = [&] { ++calls.stopHeld; };
        t.model().onCancel = [&] { ++calls.cancel; };
        t.model().onStopHandsFree = [&] { ++calls.stopHandsFree; };
        t.panel->present(entry.state);
        // Time since the state was presented, which decides between cancelling and stopping.
        t.clock.advance(entry.after);
        // Read after presenting, so that press and release happen exactly on the character and do
        // not count as a drag.
        t.pointer = t.panel->iconCentre();
        t.panel->iconPress(false);
        t.panel->iconPress(true);
        EXPECT_TRUE(calls == entry.expected) << "row " << row;
        ++row;
    }
}

TEST(IndicatorPanelTest, aPressElsewhereClosesTheStyleMenuAndAPressOnTheCharacterOnlyClosesIt)
{
    PanelUnderTest t;
    int starts = 0;
    t.panel->onStartHandsFree = [&] { ++starts; };
    t.panel->present(IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::ready()));
    t.model().toggleStyleMenu();
    ASSERT_TRUE(t.model().styleButton().isOpen);

    // Pressing the character while the menu is open only closes it: no drag, no click.
    t.pointer = t.panel->iconCentre();
    t.panel->iconPress(false);
    EXPECT_FALSE(t.model().styleButton().isOpen);
    // Forty points is far past the drag limit, so only the press having been used up by closing
    // the menu can prevent a drag.
    t.pointer = {t.pointer.x + 40, t.pointer.y};
    t.panel->iconPress(false);
    EXPECT_FALSE(t.model().dragging());
    t.panel->iconPress(true);
    EXPECT_EQ(starts, 0);

    t.model().toggleStyleMenu();
    ASSERT_TRUE(t.model().styleButton().isOpen);
    const std::shared_ptr<PanelUnderTest::FakePointerWatch> watch = t.watch.lock();
    ASSERT_TRUE(watch);
    EXPECT_TRUE(watch->keys) << "Escape elsewhere is listened for only while the menu is open";
    t.pointer = t.panel->iconCentre();
    // The watch reports presses anywhere on the desktop, so the panel has to compare the pointer
    // with the character itself before closing the menu.
    watch->callbacks.pressed();
    EXPECT_TRUE(t.model().styleButton().isOpen) << "a press on the character is the panel's own";
    t.pointer = {100, 100};
    // A move is told in both ways it can reach the panel, by the watch and by pointerMoved(), and
    // neither may close the menu.
    watch->callbacks.moved();
    t.panel->pointerMoved();
    EXPECT_TRUE(t.model().styleButton().isOpen) << "moving the pointer away is not a press";
    watch->callbacks.pressed();
    EXPECT_FALSE(t.model().styleButton().isOpen) << "a press in another application closes it";
    // Closing the menu also ends the listening for keys; leaving it on would wake the panel for
    // typing elsewhere.
    EXPECT_FALSE(watch->keys);

    t.model().toggleStyleMenu();
    ASSERT_TRUE(t.model().styleButton().isOpen);
    watch->callbacks.escape();
    EXPECT_FALSE(t.model().styleButton().isOpen) << "Escape in another application closes it";
}

TEST(IndicatorPanelTest, aCaretNearTheCharacterMovesItAlongTheEdgeUntilTheDictationEnds)
{
    PanelUnderTest t;
    t.panel->place();
    const Point home = t.panel->iconCentre();
    // A caret just above and slightly left of the character.
    t.caret = Rect {home.x - 40, home.y - 80, 2, 18};
    t.panel->present(IndicatorState::listening());
    // The caret's answer comes through the event loop, so this waits in real time, up to 3 s,
    // while the panel's clock stands still.
    ASSERT_TRUE(test::waitUntil([&] { return !(t.panel->iconCentre() == home); }, 3000));
    // The caret is to the left, so the character goes right; its height must not change.
    EXPECT_NEAR(t.panel->iconCentre().x, home.x + 224, 0.01) << "away from the caret, along the bottom edge";
    EXPECT_NEAR(t.panel->iconCentre().y, home.y, 0.01);

    // With no caret left to avoid, a panel that only looked at the caret would go home here. It
    // must wait for the end of the dictation.
    t.caret.reset();
    t.panel->present(IndicatorState::processing());
    EXPECT_NEAR(t.panel->iconCentre().x, home.x + 224, 0.01) << "stays aside while the text is written";
    t.panel->present(IndicatorState::done(false));
    EXPECT_NEAR(t.panel->iconCentre().x, home.x, 0.01) << "and goes home when the dictation ends";
}

TEST(IndicatorPanelTest, theCaretIsReadInDevicePixels)
{
    PanelUnderTest t;
    // The caret is given in device pixels and the panel works in device-independent ones. For a
    // character at x 640 the box starts at 1200, which halves to 600, the same 40 points to the
    // left as in the test above.
    t.screens.front().scale = 2;
    t.panel->place();
    const Point home = t.panel->iconCentre();
    // Near the character in device-independent pixels only once halved.
    t.caret = Rect {2 * (home.x - 40), 2 * (home.y - 80), 4, 36};
    t.panel->present(IndicatorState::listening());
    ASSERT_TRUE(test::waitUntil([&] { return !(t.panel->iconCentre() == home); }, 3000));
    EXPECT_NEAR(t.panel->iconCentre().x, home.x + 224, 0.01);
}

TEST(IndicatorPanelTest, aCaretBoxOutsideEveryScreenIsNoCaret)
{
    // Boxes a field answers for characters scrolled out of its box: just below
    // the screen, beside the character, and far to the right.
    const auto cases = {std::pair {0.0, 806.0}, std::pair {58'615.0, 700.0}};
    // An x of 0 is a marker for "beside the character" and is replaced below by home.x - 40. Its y
    // of 806 lies just under the 800-high screen; the other box has a usual height but an x far
    // beyond the right side.
    for (const auto& [x, y] : cases) {
        PanelUnderTest t;
        t.panel->place();
        const Point home = t.panel->iconCentre();
        t.caret = Rect {x > 0 ? x : home.x - 40, y, 2, 18};
        t.panel->present(IndicatorState::listening());
        // Nothing is expected to happen, so there is no condition to wait for; a fixed time gives
        // a wrong move the chance to show.
        test::settle(300);
        EXPECT_EQ(t.panel->iconCentre(), home) << x << ", " << y;
    }
    // On a second screen to the right the same far box is a caret, and near the character there.
    PanelUnderTest t;
    t.screens.push_back(
        IndicatorScreen {.frame = {1280, 0, 1280, 800}, .available = {1280, 0, 1280, 770}, .scale = 1, .id = 2});
    // The pointer is on the second screen before place(), so the character is placed there and the
    // caret beside it lies past x 1280, outside the first screen.
    t.pointer = {1920, 400};
    t.panel->place();
    const Point home = t.panel->iconCentre();
    t.caret = Rect {home.x - 40, home.y - 80, 2, 18};
    t.panel->present(IndicatorState::listening());
    EXPECT_TRUE(test::waitUntil([&] { return !(t.panel->iconCentre() == home); }, 3000));
}

TEST(IndicatorPanelTest, aLateCaretAnswerIsDropped)
{
    PanelUnderTest t;
    t.panel->place();
    const Point home = t.panel->iconCentre();
    // The read takes 0.2 s of the panel's clock.
    t.caret = Rect {home.x - 40, home.y - 80, 2, 18};
    t.panel->present(IndicatorState::listening());
    // The clock jumps before the event loop can deliver the answer, so by the panel's time the
    // answer is 0.2 s old when it arrives. In the tests where the character does move, the clock
    // stands still and the answer has no age.
    t.clock.advance(0.2);
    test::settle(200);
    // The caret is near enough to move the character, as in the tests above, so staying at home
    // means the answer was dropped for its age.
    EXPECT_EQ(t.panel->iconCentre(), home);
}

} // namespace
} // namespace zorvi::app
