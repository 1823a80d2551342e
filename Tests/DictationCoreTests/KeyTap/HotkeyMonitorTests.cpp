/*
 * Drives HotkeyMonitor with scripted key sources and checks the hits, other-key reports, swallow
 * answers and log lines it produces. An input goes from the tap into the monitor, which answers at
 * once whether to swallow it and posts its reports to a main queue. That queue is a plain vector
 * here and runs when a test drains it, so a test can look at the monitor between a key event and
 * its report. Most tests share a fixture; the one about changing sources builds a FallbackKeyTap
 * of its own, and the last one checks held chords without any tap.
 */
#include "KeyTap/HotkeyMonitor.h"

#include "KeyTap/FallbackKeyTap.h"
#include "KeyTap/HeldInput.h"
#include "KeyTap/InjectedKeys.h"
#include "Shortcuts/Chords.h"
#include "Shortcuts/KeyEvents.h"
#include "Support/CapturedDiagnostics.h"
#include "Twins/ScriptedKeyTap.h"

#include <gmock/gmock.h>

namespace zorvi {
namespace {

using namespace testing_chords;
using A = ShortcutAction;
using Hits = std::vector<ShortcutHit>;

ShortcutHit down(A action)
{
    return {action, ShortcutPhase::down};
}

// Carries no heldFor; a test that expects a measured hold sets it on its own copy.
ShortcutHit up(A action)
{
    return {action, ShortcutPhase::up};
}

TapInput press(int keyCode)
{
    return {TapInput::Kind::key, keyCode, KeyChange::press};
}

TapInput release(int keyCode)
{
    return {TapInput::Kind::key, keyCode, KeyChange::release};
}

TapInput repeat(int keyCode)
{
    return {TapInput::Kind::key, keyCode, KeyChange::repeat};
}

// The monitor over a scripted tap, with a main queue that runs only when the
// test drains it, and every callback written down in order.
class HotkeyMonitorTest : public testing::Test {
protected:
    HotkeyMonitorTest()
    {
        // The desktop keys are read when the queued callback runs, not when it was posted, so a
        // report shows the state at the time of the drain.
        monitor->setCallbacks({
            .onHits =
                [this](const Hits& hits, const std::set<Modifier>& held) {
                    reports.push_back(Report {hits, held});
                },
            .onOtherKey =
                [this](const TapEvent& key) {
                    reports.push_back(Report {.otherKey = true});
                    // Kept beside the report, which holds just a flag, so tests can compare
                    // reports without spelling out the key. Draining does not clear this list; a
                    // test that wants the latest key takes the last entry.
                    otherKeys.push_back({key.keyCode, key.flags});
                },
            .onBlocked = [this] { reports.push_back(Report {.blocked = true}); },
            .onDesktopKeys = [this] { reports.push_back(Report {.desktopKeys = monitor->desktopKeys()}); },
        });
    }

    // One Report stands for one callback. Fields the callback does not set keep their defaults,
    // and since the comparison covers all fields, an expected report also states what must not
    // have happened.
    struct Report {
        Hits hits {};
        std::set<Modifier> held {};
        bool otherKey {false};
        bool blocked {false};
        std::optional<DesktopKeys> desktopKeys {};
        bool operator==(const Report&) const = default;
    };

    static Report hitsReport(Hits hits, std::set<Modifier> held = {})
    {
        return Report {std::move(hits), std::move(held)};
    }

    std::vector<Report> drain()
    {
        // Goes on until the queue is empty, so work posted by other work runs in the same drain.
        // The item is moved out and erased before it runs, which keeps it intact if the vector
        // grows meanwhile. The reports are handed over and cleared, so each drain returns just
        // what is new.
        while (!mainQueue.empty()) {
            auto work = std::move(mainQueue.front());
            mainQueue.erase(mainQueue.begin());
            work();
        }
        return std::exchange(reports, {});
    }

    // The tap returns no value while it is stopped, and value() then throws. Tests that expect a
    // stopped tap call tap.feed directly.
    Swallow feed(const TapInput& input) { return tap.feed(input).value(); }

    // Hands-free on the talk key + Space, as a user may bind it: a chord with
    // a key, which an active tap swallows.
    void bindHandsFreeToTalkAndSpace()
    {
        // The default hands-free chord is made of modifiers, Right Alt with Right Ctrl, and would
        // give an active tap no ordinary key to swallow.
        ShortcutSet set = ShortcutSet::defaults();
        set.bindings[A::handsFree] = {chord({M::rightAlt}, KeyCode::space)};
        monitor->install(set);
    }

    ScriptedKeyTap tap;
    std::shared_ptr<InjectedKeys> injected {std::make_shared<InjectedKeys>()};
    std::vector<std::function<void()>> mainQueue;
    CapturedDiagnostics log;
    // Declared after the tap, the injected keys, the queue and the log it works with, so it is
    // destroyed before them. Its destructor stops the tap, which therefore must still exist.
    std::unique_ptr<HotkeyMonitor> monitor {std::make_unique<HotkeyMonitor>(
        tap, injected, [this](std::function<void()> work) { mainQueue.push_back(std::move(work)); },
        log.diagnostics())};
    std::vector<Report> reports;
    // The key code and modifier flags of each other key.
    std::vector<std::pair<int, std::uint64_t>> otherKeys;
};

TEST_F(HotkeyMonitorTest, HoldingRightAltAloneTalksOnTheMainQueue)
{
    ASSERT_TRUE(monitor->start(TapMode::listenOnly));
    EXPECT_TRUE(log.contains("hotkey tap created (active=0, inputMonitoring=1, accessibility=1, source=scripted)"));

    feed(press(KeyCode::rightAlt));
    EXPECT_TRUE(reports.empty()) << "nothing is called on the tap's thread";
    EXPECT_EQ(drain(), std::vector {hitsReport({down(A::pushToTalk)}, {M::rightAlt})});
    // The repeat adds nothing: the next drain returns one report, for the release. Its held set is
    // empty because Right Alt is up by then.
    feed(repeat(KeyCode::rightAlt));
    feed(release(KeyCode::rightAlt));
    EXPECT_EQ(drain(), std::vector {hitsReport({up(A::pushToTalk)})});
    EXPECT_TRUE(log.contains("shortcut pushToTalk down"));
    EXPECT_TRUE(log.contains("shortcut pushToTalk up"));
}

// The capture starts at the press on the tap's thread: the hook hears every
// hit, whatever its source, while the main queue still holds it.
TEST_F(HotkeyMonitorTest, TheTapThreadHearsEachHitBeforeTheMainQueueRunsIt)
{
    std::vector<ShortcutHit> heard;
    std::size_t queuedWhenHeard = 0;
    // The queue's size is noted inside the hook, the one place where it can show that the hook ran
    // before the post. The first press must find it at 0.
    monitor->setOnTapThreadHit([&](const ShortcutHit& hit) {
        heard.push_back(hit);
        queuedWhenHeard = mainQueue.size();
    });
    ASSERT_TRUE(monitor->start(TapMode::listenOnly));

    feed(press(KeyCode::rightAlt));
    EXPECT_EQ(heard, std::vector {down(A::pushToTalk)});
    EXPECT_EQ(queuedWhenHeard, 0U) << "heard before it is posted";
    feed(release(KeyCode::rightAlt));
    // A hit from the desktop's service takes no key event, yet it has to reach the hook the same
    // way.
    tap.activate(A::handsFree, ShortcutPhase::down);
    ASSERT_EQ(heard.size(), 3U);
    EXPECT_EQ(heard[1].action, A::pushToTalk);
    EXPECT_EQ(heard[1].phase, ShortcutPhase::up);
    EXPECT_EQ(heard[2], down(A::handsFree));
    EXPECT_EQ(drain().size(), 3U) << "and the main thread still gets every hit";
}

TEST_F(HotkeyMonitorTest, OurOwnPasteNeitherTriggersNorEndsAShortcut)
{
    bindHandsFreeToTalkAndSpace();
    monitor->start(TapMode::active);
    feed(press(KeyCode::rightAlt));
    drain();

    // The injector releases the held Right Alt, then sends Ctrl+V.
    const std::vector<TapInput> paste {release(KeyCode::rightAlt), press(KeyCode::leftCtrl), press(KeyCode::v),
        release(KeyCode::v), release(KeyCode::leftCtrl)};
    // One record is made for each event before any of them comes back through the tap. The five
    // events below use up the five records, so the later press of V, which has none, is taken for
    // the user's own.
    for (const TapInput& input : paste)
        injected->record(input.code, input.change);
    for (const TapInput& input : paste)
        EXPECT_EQ(feed(input), Swallow::no);
    EXPECT_TRUE(drain().empty());

    // Right Alt still counts as held: by the matcher and by the keyboard's flags.
    feed(press(KeyCode::space));
    EXPECT_EQ(drain(), std::vector {hitsReport({down(A::handsFree)}, {M::rightAlt})});
    feed(press(KeyCode::v));
    EXPECT_EQ(drain(), std::vector {Report {.otherKey = true}}) << "the record was used up";
}

TEST_F(HotkeyMonitorTest, SwallowsOnlyInActiveModeAndOnlyWhatTheMatcherClaims)
{
    bindHandsFreeToTalkAndSpace();
    struct Case {
        TapMode mode;
        bool busy;
        std::vector<TapInput> inputs;
        std::vector<Swallow> answers;
    };
    const auto no = Swallow::no;
    const auto yes = Swallow::yes;
    // In the first case Right Alt passes because a modifier alone is not swallowed, while Space
    // completes the chord, so its press is swallowed and its release too. Escape is claimed while
    // dictation is busy and passes otherwise. The listen-only rows repeat the same keys and must
    // swallow nothing.
    const std::vector<Case> cases {
        {TapMode::active, false,
            {press(KeyCode::rightAlt), press(KeyCode::space), release(KeyCode::space), release(KeyCode::rightAlt)},
            {no, yes, yes, no}},
        {TapMode::listenOnly, false,
            {press(KeyCode::rightAlt), press(KeyCode::space), release(KeyCode::space), release(KeyCode::rightAlt)},
            {no, no, no, no}},
        {TapMode::active, false, {press(KeyCode::escape), release(KeyCode::escape)}, {no, no}},
        {TapMode::active, true, {press(KeyCode::escape), release(KeyCode::escape)}, {yes, yes}},
        {TapMode::listenOnly, true, {press(KeyCode::escape), release(KeyCode::escape)}, {no, no}},
        {TapMode::active, false, {press(keyA), release(keyA)}, {no, no}},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const Case& test = cases[index];
        // The cases share one monitor. Each releases the keys it pressed, so nothing stays held
        // for the next, and the busy flag is set anew every time because it would otherwise carry
        // over.
        monitor->start(test.mode);
        monitor->setDictationBusy(test.busy);
        std::vector<Swallow> answers;
        for (const TapInput& input : test.inputs)
            answers.push_back(feed(input));
        EXPECT_EQ(answers, test.answers) << "case " << index;
    }
}

TEST_F(HotkeyMonitorTest, OtherKeyMeansAFreshUnclaimedPressThatMadeNoHits)
{
    bindHandsFreeToTalkAndSpace();
    monitor->start(TapMode::active);
    feed(press(keyA));
    feed(repeat(keyA));
    feed(release(keyA));
    EXPECT_EQ(drain(), std::vector {Report {.otherKey = true}}) << "once: repeats do not count";

    // Right Alt alone starts push-to-talk, then Space completes hands-free: two reports with hits.
    // The repeat of Space adds neither a hit nor an other-key report.
    feed(press(KeyCode::rightAlt));
    feed(press(KeyCode::space));
    feed(repeat(KeyCode::space));
    EXPECT_EQ(drain(),
        (std::vector {
            hitsReport({down(A::pushToTalk)}, {M::rightAlt}), hitsReport({down(A::handsFree)}, {M::rightAlt})}))
        << "a press with hits and a swallowed repeat are no other keys";
    feed(release(KeyCode::space));
    feed(release(KeyCode::rightAlt));
    drain();

    // Its key and the modifiers held with it go along: a copy chord is told from typing.
    feed(press(KeyCode::leftCtrl));
    feed(press(KeyCode::c));
    EXPECT_EQ(drain(), std::vector {Report {.otherKey = true}});
    // The last entry is taken because the press of A above is still in the list. The flags hold
    // Left Ctrl and nothing else, which shows that the released Right Alt left no trace.
    EXPECT_EQ(otherKeys.back(), std::pair(KeyCode::c, *KeyEvents::deviceBit(M::leftControl)));
}

TEST_F(HotkeyMonitorTest, StaleModifiersAreReleasedInTheSameReportBeforeThePressAndItsOtherKey)
{
    monitor->start(TapMode::listenOnly);
    // Events go straight to the monitor here, so that the test can give flags that contradict the
    // keys pressed before.
    monitor->handle(TapEvent {.type = TapEvent::Type::flagsChanged,
        .keyCode = KeyCode::rightAlt,
        .flags = *KeyEvents::deviceBit(M::rightAlt)});
    drain();

    // The keyboard no longer shows Right Alt (its device went away).
    monitor->handle(TapEvent {.type = TapEvent::Type::keyDown, .keyCode = KeyCode::escape, .flags = 0});
    // Escape arrives with no flags although Right Alt was down, so the monitor first ends
    // push-to-talk and then reports cancel, both in one report and in that order.
    EXPECT_EQ(drain(), std::vector {hitsReport({up(A::pushToTalk), down(A::cancel)})});

    monitor->handle(TapEvent {.type = TapEvent::Type::flagsChanged,
        .keyCode = KeyCode::rightAlt,
        .flags = *KeyEvents::deviceBit(M::rightAlt)});
    drain();
    monitor->handle(TapEvent {.type = TapEvent::Type::keyDown, .keyCode = keyA, .flags = 0});
    // A is no shortcut, so the release stands alone in its report and the key still counts as
    // another key in a second one.
    EXPECT_EQ(drain(), (std::vector {hitsReport({up(A::pushToTalk)}), Report {.otherKey = true}}))
        << "stale releases do not make the press a shortcut";
}

TEST_F(HotkeyMonitorTest, CapsLockIsOneWholePressPerKeyPressAndTheMiddleButtonIsButtonThree)
{
    ShortcutSet set = ShortcutSet::defaults();
    set.bindings[A::pushToTalk] = {chord({M::capsLock})};
    set.bindings[A::command] = {chord({}, std::nullopt, 3)};
    monitor->install(set);
    monitor->start(TapMode::active);

    feed(press(KeyCode::capsLock));
    // Down and up come together from the press, so a shortcut on Caps Lock is never left held. The
    // repeat and the release that follow therefore have nothing to report.
    EXPECT_EQ(drain(), std::vector {hitsReport({down(A::pushToTalk), up(A::pushToTalk)})});
    feed(repeat(KeyCode::capsLock));
    feed(release(KeyCode::capsLock));
    EXPECT_TRUE(drain().empty());

    // Buttons count from 0 in the tap's input and from 1 in a chord: input code 2 is the chord's
    // button 3. Its press and release are both swallowed, as with a claimed key in active mode.
    EXPECT_EQ(feed({TapInput::Kind::button, 2, KeyChange::press}), Swallow::yes);
    EXPECT_EQ(feed({TapInput::Kind::button, 2, KeyChange::release}), Swallow::yes);
    EXPECT_EQ(drain(), (std::vector {hitsReport({down(A::command)}), hitsReport({up(A::command)})}));
    EXPECT_EQ(feed({TapInput::Kind::button, 0, KeyChange::press}), Swallow::no) << "primary clicks are not watched";
    EXPECT_TRUE(drain().empty());
}

TEST_F(HotkeyMonitorTest, ALostSourcePostsBlockedOnlyWhenTheModesPermissionIsGone)
{
    monitor->start(TapMode::active);
    // The run is in active mode, so losing the listen-only permission blocks nothing and the loss
    // is just logged. Once the active permission is gone too, the same loss posts a blocked
    // report.
    tap.setPermitted(TapMode::listenOnly, false);
    tap.loseSource();
    EXPECT_TRUE(drain().empty());
    EXPECT_TRUE(log.contains("hotkey tap lost an event source (scripted)"));

    tap.setPermitted(TapMode::active, false);
    tap.loseSource();
    EXPECT_EQ(drain(), std::vector {Report {.blocked = true}});
}

TEST_F(HotkeyMonitorTest, StopThenStartForgetsHeldKeys)
{
    monitor->start(TapMode::listenOnly);
    feed(press(KeyCode::rightAlt));
    drain();
    monitor->stop();
    EXPECT_FALSE(tap.running());
    // The release is lost for good here. A press remembered across the stop would have nothing to
    // end it, so a new start must begin with no keys held.
    EXPECT_FALSE(tap.feed(release(KeyCode::rightAlt))) << "nothing is delivered while stopped";

    monitor->start(TapMode::listenOnly);
    feed(press(KeyCode::space));
    EXPECT_EQ(drain(), std::vector {Report {.otherKey = true}}) << "Right Alt is no longer held";
    feed(press(KeyCode::rightAlt));
    EXPECT_EQ(drain(), std::vector {hitsReport({down(A::pushToTalk)}, {M::rightAlt})});
}

TEST_F(HotkeyMonitorTest, AFailedStartIsLoggedAndLeavesTheMonitorStopped)
{
    // Active mode is still permitted and the start fails because the source does not open. In the
    // log line, inputMonitoring follows the listen-only permission and accessibility the active
    // one, hence 0 and 1.
    tap.setOpenable(false);
    tap.setPermitted(TapMode::listenOnly, false);
    EXPECT_FALSE(monitor->start(TapMode::active));
    EXPECT_FALSE(monitor->running());
    EXPECT_TRUE(log.contains("hotkey tap NOT created (active=1, inputMonitoring=0, accessibility=1, source=scripted)"));
}

TEST_F(HotkeyMonitorTest, InstallingTheSameSetKeepsHeldKeysAndANewSetForgetsThem)
{
    monitor->start(TapMode::listenOnly);
    feed(press(KeyCode::rightAlt));
    drain();
    // An equal set must not reset the matcher: the release still ends the press made before the
    // install.
    monitor->install(ShortcutSet::defaults());
    feed(release(KeyCode::rightAlt));
    EXPECT_EQ(drain(), std::vector {hitsReport({up(A::pushToTalk)})});

    feed(press(KeyCode::rightAlt));
    drain();
    // A different set drops the held key without reporting an up, neither at the install nor at
    // the release that follows.
    monitor->install(ShortcutSet {});
    EXPECT_EQ(monitor->set(), ShortcutSet {});
    feed(release(KeyCode::rightAlt));
    EXPECT_TRUE(drain().empty());
}

TEST_F(HotkeyMonitorTest, TheDesktopsShortcutServiceReportsItsActionsAsHits)
{
    monitor->start(TapMode::listenOnly);
    tap.setHeld(std::nullopt);
    // The hits carry no held modifiers because no key event is involved. The key counts as held
    // even before the main queue has run the report.
    tap.activate(A::pushToTalk, ShortcutPhase::down);
    EXPECT_TRUE(monitor->isHeld(A::pushToTalk)) << "no key state: the service's last word counts";
    tap.activate(A::pushToTalk, ShortcutPhase::up);
    EXPECT_EQ(drain(), (std::vector {hitsReport({down(A::pushToTalk)}), hitsReport({up(A::pushToTalk)})}));
    EXPECT_FALSE(monitor->isHeld(A::pushToTalk));
}

TEST_F(HotkeyMonitorTest, AWholePressHoldsBesideTheKeysTheTapSeesAndItsRepeatsAreNoNews)
{
    // A desktop key binding on a desktop whose keys the tap also reads: no key
    // of ours is down, yet the talk key is held until the binding's release.
    monitor->start(TapMode::listenOnly);
    // Three downs in a row make one hit, the second up makes none, and an up for hands-free, which
    // was never down, is dropped as well.
    monitor->activated(A::pushToTalk, ShortcutPhase::down, std::nullopt);
    monitor->activated(A::pushToTalk, ShortcutPhase::down, std::nullopt);
    monitor->activated(A::pushToTalk, ShortcutPhase::down, std::nullopt);
    EXPECT_TRUE(monitor->isHeld(A::pushToTalk));
    monitor->activated(A::pushToTalk, ShortcutPhase::up, std::nullopt);
    monitor->activated(A::pushToTalk, ShortcutPhase::up, std::nullopt);
    monitor->activated(A::handsFree, ShortcutPhase::up, std::nullopt);
    EXPECT_EQ(drain(), (std::vector {hitsReport({down(A::pushToTalk)}), hitsReport({up(A::pushToTalk)})}));
    EXPECT_FALSE(monitor->isHeld(A::pushToTalk));

    // No event goes with this: the state the tap gives is enough on its own to count the key as
    // held.
    tap.setHeld(HeldInput {{KeyCode::rightAlt}});
    EXPECT_TRUE(monitor->isHeld(A::pushToTalk)) << "the keys the tap sees still count";
}

// The keyboard's state runs ahead of the events: a release it already shows
// holds the key until its event is delivered, however long a busy machine
// takes; only a release the events lost leaves the key stuck.
TEST_F(HotkeyMonitorTest, AReleaseOnItsWayHoldsTheKeyUntilItArrivesAndOnlyALostOneLeavesItStuck)
{
    ASSERT_TRUE(monitor->start(TapMode::listenOnly));
    tap.setHeld(HeldInput {{KeyCode::rightAlt}});
    feed(press(KeyCode::rightAlt));
    drain();
    EXPECT_TRUE(monitor->isHeld(A::pushToTalk));

    tap.setHeld(HeldInput {});
    // The key stays held through two stages after the keyboard shows it up: while the source still
    // has undelivered events, and while the up hit waits in the main queue. The drain ends the
    // second stage, and after that isHeld is false.
    tap.setBehind(true);
    EXPECT_TRUE(monitor->isHeld(A::pushToTalk)) << "the release is still at the source";
    tap.setBehind(false);
    feed(release(KeyCode::rightAlt));
    EXPECT_TRUE(monitor->isHeld(A::pushToTalk)) << "the release is on its way to the main thread";
    EXPECT_EQ(drain(), std::vector {hitsReport({up(A::pushToTalk)})});
    EXPECT_FALSE(monitor->isHeld(A::pushToTalk));

    // The hands-free chord on its way decides too.
    tap.setHeld(HeldInput {{KeyCode::rightAlt}});
    feed(press(KeyCode::rightAlt));
    drain();
    // With the default set this completes the hands-free chord. Its hit still waits in the queue
    // when the keyboard already shows nothing held, so the talk key counts as held until the
    // drain. After it nothing is on its way, and the key is given up although no release event
    // ever came.
    feed(press(KeyCode::rightCtrl));
    tap.setHeld(HeldInput {});
    EXPECT_TRUE(monitor->isHeld(A::pushToTalk)) << "the chord is on its way";
    EXPECT_EQ(drain(), std::vector {hitsReport({down(A::handsFree)}, {M::rightAlt, M::rightControl})});

    EXPECT_FALSE(monitor->isHeld(A::pushToTalk)) << "a release the events lost: the key is stuck";
}

// The desktop's shortcut service holds the talk key: the keys it holds come
// with the run and with each change the user makes in the desktop's settings;
// the same keys again are no news, and a source of our own chords holds none.
TEST_F(HotkeyMonitorTest, AReleaseCarriesTheHoldItsSourcesStampsMeasureFromTheFirstPress)
{
    using std::chrono::milliseconds;
    bindHandsFreeToTalkAndSpace();
    ASSERT_TRUE(monitor->start(TapMode::listenOnly));
    // Gives an input a time in milliseconds. The monitor measures a hold as the difference of two
    // such stamps, so the test needs no clock and no waiting.
    const auto stamped = [](TapInput input, int ms) {
        input.stamp = milliseconds(ms);
        return input;
    };
    feed(stamped(press(KeyCode::rightAlt), 1000));
    feed(stamped(repeat(KeyCode::rightAlt), 1400));
    feed(stamped(release(KeyCode::rightAlt), 1700));
    ShortcutHit held = up(A::pushToTalk);
    // From 1000 to 1700 ms makes 0.7 s. Counting from the repeat at 1400 would give 0.3 s.
    held.heldFor = Seconds(0.7);
    EXPECT_EQ(
        drain(), (std::vector<Report> {hitsReport({down(A::pushToTalk)}, {Modifier::rightAlt}), hitsReport({held})}))
        << "a repeat is the same hold";
    EXPECT_TRUE(log.contains("shortcut pushToTalk up held 700 ms"));

    // A chord's hold begins with the press that completes it.
    feed(stamped(press(KeyCode::rightAlt), 2000));
    feed(stamped(press(KeyCode::space), 2300));
    feed(stamped(release(KeyCode::space), 2400));
    const std::vector<Report> chord = drain();
    ASSERT_FALSE(chord.empty());
    // The drain also holds the push-to-talk report for Right Alt, so the last report is the one to
    // look at. Its hold runs from Space at 2300 to 2400 ms, 0.1 s, and not from Right Alt at 2000.
    ASSERT_EQ(chord.back().hits.size(), 1U);
    EXPECT_EQ(chord.back().hits.front().action, A::handsFree);
    EXPECT_EQ(chord.back().hits.front().heldFor, Seconds(0.1));
    feed(stamped(release(KeyCode::rightAlt), 2500));
    drain();

    // A source without stamps, or a press it did not stamp, measures nothing.
    feed(press(KeyCode::rightAlt));
    feed(stamped(release(KeyCode::rightAlt), 3000));
    // The release has a stamp but its press has none, so there is nothing to subtract from and the
    // hit carries no duration.
    EXPECT_EQ(drain().back().hits, Hits {up(A::pushToTalk)});

    // The desktop's shortcut service stamps its whole presses too.
    monitor->activated(A::pushToTalk, ShortcutPhase::down, milliseconds(4000));
    monitor->activated(A::pushToTalk, ShortcutPhase::up, milliseconds(4600));
    held.heldFor = Seconds(0.6);
    EXPECT_EQ(drain().back().hits, Hits {held});
}

TEST_F(HotkeyMonitorTest, TheKeysTheDesktopHoldsFollowTheRunningSource)
{
    // An empty DesktopKeys and no value at all differ: the first is a desktop service with nothing
    // bound, the second means that no service holds the keys, because nothing runs or the source
    // matches the user's own chords.
    const DesktopKeys unbound {};
    const DesktopKeys f9 {{{A::pushToTalk, "F9"}}};
    tap.setDesktopKeys(unbound);
    ASSERT_TRUE(monitor->start(TapMode::listenOnly));
    EXPECT_EQ(monitor->desktopKeys(), unbound);
    EXPECT_TRUE(drain().empty()) << "what the run starts with is read, not reported";

    tap.changeDesktopKeys(f9);
    tap.changeDesktopKeys(f9);
    // The second, identical change adds no report.
    EXPECT_EQ(drain(), std::vector {Report {.desktopKeys = f9}});
    EXPECT_TRUE(log.contains("hotkey tap: the desktop holds pushToTalk=F9 handsFree=(none)"));

    monitor->stop();
    EXPECT_EQ(monitor->desktopKeys(), std::nullopt) << "no source runs";
    tap.setDesktopKeys(std::nullopt);
    ASSERT_TRUE(monitor->start(TapMode::listenOnly));
    EXPECT_EQ(monitor->desktopKeys(), std::nullopt) << "a source of the user's own chords";
}

TEST_F(HotkeyMonitorTest, DestroyingARunningMonitorStopsItsTapAndSilencesQueuedReports)
{
    monitor->start(TapMode::listenOnly);
    feed(press(KeyCode::rightAlt));
    monitor.reset();
    EXPECT_FALSE(tap.running());
    // The report for Right Alt was already queued when the monitor went away. The drain still runs
    // that work, which must neither reach a callback nor touch the destroyed monitor.
    EXPECT_TRUE(drain().empty());
}

// The desktop's shortcut service that has not answered past its bound gives
// the keys to XWayland's display meanwhile, and takes them back once it
// answers: the main thread hears of each change, and the keys each holds.
TEST(HotkeyMonitorSources, TheKeysComeFromTheSourceThatServesWhileTheOneThatWaitsIsNotAnswered)
{
    const DesktopKeys f9 {{{A::pushToTalk, "F9"}}};
    ScriptedKeyTap portal {"portal"};
    ScriptedKeyTap display {"x11"};
    portal.setWaits(true);
    portal.setHeld(std::nullopt);
    portal.setDesktopKeys(f9);
    FallbackKeyTap sources {{&portal, &display}};
    std::vector<std::function<void()>> mainQueue;
    CapturedDiagnostics log;
    // Built over the sources as one tap, so the monitor learns of a change through the sink calls
    // and not from the portal or the display directly.
    HotkeyMonitor monitor(
        sources, std::make_shared<InjectedKeys>(),
        [&](std::function<void()> work) { mainQueue.push_back(std::move(work)); }, log.diagnostics());
    std::vector<std::string> heard;
    monitor.setCallbacks({
        .onHits =
            [&](const Hits& hits, const std::set<Modifier>&) {
                for (const ShortcutHit& hit : hits)
                    heard.push_back(
                        std::string(toRaw(hit.action)) + (hit.phase == ShortcutPhase::down ? " down" : " up"));
            },
        .onSourceChanged = [&] { heard.push_back("source " + std::string(sources.name())); },
    });
    const auto drain = [&] {
        for (std::size_t index = 0; index < mainQueue.size(); ++index)
            mainQueue[index]();
        mainQueue.clear();
        return std::exchange(heard, {});
    };

    ASSERT_TRUE(monitor.start(TapMode::listenOnly));
    portal.beSlow();
    EXPECT_TRUE(log.contains("hotkey tap: the event source has not answered yet; meanwhile the keys come from x11"));
    EXPECT_EQ(monitor.desktopKeys(), std::nullopt) << "the display matches the user's own chords";
    display.feed(press(KeyCode::rightAlt));
    // The source's name is read when the callback runs, so this drain has to come before the
    // portal answers; afterwards both changes would read "portal".
    EXPECT_EQ(drain(), (std::vector<std::string> {"source x11", "pushToTalk down"}));
    EXPECT_TRUE(monitor.isDown(A::pushToTalk));

    portal.answer();
    // The display was stopped while Right Alt was down. The monitor forgets that press as soon as
    // the source changes, and the drain below shows that it reports no up for it.
    EXPECT_FALSE(monitor.isDown(A::pushToTalk)) << "the display's release will not come";
    EXPECT_EQ(monitor.desktopKeys(), f9);
    EXPECT_TRUE(log.contains("hotkey tap: the event source answered; the keys come from portal"));
    portal.activate(A::pushToTalk, ShortcutPhase::down);
    portal.activate(A::pushToTalk, ShortcutPhase::up);
    EXPECT_EQ(drain(), (std::vector<std::string> {"source portal", "pushToTalk down", "pushToTalk up"}));
    EXPECT_FALSE(display.feed(release(KeyCode::rightAlt))) << "the display serves no more";
}

TEST(HotkeyMonitorHeld, ALeftHandChordAcceptsEitherSideAndARightHandOneOnlyItsOwn)
{
    struct Case {
        KeyChord chord;
        HeldInput held;
        bool expected;
    };
    // A Left Alt chord is met by either Alt key, a Right Alt chord by the right one alone. Caps
    // Lock in a chord is not asked for, as the row with Right Alt alone shows. A chord with a key
    // needs that key as well as its modifier. Button 4 of a chord is code 3 in the held state, so
    // code 4 does not match.
    const std::vector<Case> cases {
        {chord({M::leftAlt}), {{KeyCode::rightAlt}}, true},
        {chord({M::leftAlt}), {{KeyCode::leftAlt}}, true},
        {chord({M::rightAlt}), {{KeyCode::leftAlt}}, false},
        {chord({M::rightAlt}), {{KeyCode::rightAlt}}, true},
        {chord({M::capsLock, M::rightAlt}), {{KeyCode::rightAlt}}, true},
        {chord({M::leftControl}, keyA), {{KeyCode::leftCtrl}}, false},
        {chord({M::leftControl}, keyA), {{KeyCode::rightCtrl, keyA}}, true},
        {chord({}, std::nullopt, 4), {{}, {3}}, true},
        {chord({}, std::nullopt, 4), {{}, {4}}, false},
        {chord({M::leftShift}), {}, false},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        ShortcutSet set;
        // The case's chord comes second, after a Right Super chord that no case holds, so a true
        // result also shows that a later chord of the binding is looked at.
        set.bindings[A::pushToTalk] = {chord({M::rightSuper}), cases[index].chord};
        EXPECT_EQ(HotkeyMonitor::isHeld(set, A::pushToTalk, cases[index].held), cases[index].expected)
            << "case " << index;
    }
    EXPECT_FALSE(HotkeyMonitor::isHeld(ShortcutSet {}, A::pushToTalk, {{KeyCode::rightAlt}})) << "no chords";
}

} // namespace
} // namespace zorvi
