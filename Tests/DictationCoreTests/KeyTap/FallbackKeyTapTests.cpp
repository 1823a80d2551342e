/*
 * Runs FallbackKeyTap over three scripted sources and checks which of them serves. A start takes
 * the first source in the list that is permitted in the mode and opens. A source may also start
 * and then wait for an answer: once it reports being slow, the next usable source serves in its
 * place, until the first one answers and takes the keys back or refuses and is dropped. The two
 * fixtures list the sources in different orders, and the sinks receive what the tap passes on.
 */
#include "KeyTap/FallbackKeyTap.h"

#include "Shortcuts/KeyCode.h"
#include "Twins/ScriptedKeyTap.h"

#include "Shortcuts/ShortcutHit.h"

#include <gtest/gtest.h>
#include <vector>

namespace zorvi {
namespace {

// Ignores whatever it is sent, for tests that look at the choice of source alone. It can leave out
// sourceSlow and sourceAnswered because TapSink has bodies for them.
struct NoSink final : TapSink {
    Swallow handle(const TapInput&) override { return Swallow::no; }
    void activated(ShortcutAction, ShortcutPhase, std::optional<std::chrono::microseconds>) override { }
    void sourceLost() override { }
    void desktopKeysChanged(const DesktopKeys&) override { }
};

// The display listens only, the devices also swallow, the portal listens only.
class FallbackKeyTapTest : public testing::Test {
protected:
    FallbackKeyTapTest()
    {
        display.setPermitted(TapMode::active, false);
        portal.setPermitted(TapMode::active, false);
        portal.setHeld(std::nullopt);
    }

    // The tap keeps pointers to the three sources, so they are declared before it and outlive it.
    // Their order in the list is the order of preference.
    ScriptedKeyTap display {"x11"};
    ScriptedKeyTap devices {"evdev"};
    ScriptedKeyTap portal {"portal"};
    FallbackKeyTap tap {{&display, &devices, &portal}};
    NoSink sink;
};

TEST_F(FallbackKeyTapTest, RunsTheFirstSourceThatStartsInTheMode)
{
    ASSERT_TRUE(tap.start(TapMode::listenOnly, sink));
    EXPECT_EQ(tap.name(), "x11");
    // Started again without a stop in between: the tap itself has to end the display's run. The
    // display is not permitted in active mode, so the devices are next.
    ASSERT_TRUE(tap.start(TapMode::active, sink));
    EXPECT_FALSE(display.running()) << "the previous run was stopped";
    EXPECT_EQ(tap.name(), "evdev");

    // Now the display is not permitted and the devices are permitted but do not open, which leaves
    // the portal. It has no key state to give, hence the empty answer below.
    devices.setOpenable(false);
    display.setPermitted(TapMode::listenOnly, false);
    ASSERT_TRUE(tap.start(TapMode::listenOnly, sink));
    EXPECT_EQ(tap.name(), "portal") << "past a source that is permitted but fails to open";
    EXPECT_EQ(tap.held(), std::nullopt);
}

TEST_F(FallbackKeyTapTest, NoSourceForTheModeMeansNoRunAndNoPermission)
{
    devices.setPermitted(TapMode::active, false);
    EXPECT_FALSE(tap.permitted(TapMode::active));
    EXPECT_FALSE(tap.start(TapMode::active, sink));
    EXPECT_EQ(tap.name(), "none");
    EXPECT_TRUE(tap.permitted(TapMode::listenOnly));

    // Nothing runs at this point, yet held() still has an answer.
    display.setHeld(HeldInput {{KeyCode::rightAlt}});
    EXPECT_EQ(tap.held(), HeldInput {{KeyCode::rightAlt}}) << "asked of the first source that can listen";
}

// A source that may no longer run after it started (the desktop refused its
// session late) blocks the run, so that the run starts over with the others.
TEST_F(FallbackKeyTapTest, ARunningSourceThatMayNoLongerRunBlocksTheRunUntilItStartsOver)
{
    display.setPermitted(TapMode::listenOnly, false);
    devices.setPermitted(TapMode::listenOnly, false);
    ASSERT_TRUE(tap.start(TapMode::listenOnly, sink));
    ASSERT_EQ(tap.name(), "portal");
    // The devices come before the portal in the list, but a source that becomes available does not
    // move a run that is under way; that takes the stop and start below.
    devices.setPermitted(TapMode::listenOnly, true);
    EXPECT_TRUE(tap.permitted(TapMode::listenOnly));
    portal.setPermitted(TapMode::listenOnly, false);
    EXPECT_FALSE(tap.permitted(TapMode::listenOnly)) << "though another source could run";
    tap.stop();
    EXPECT_TRUE(tap.permitted(TapMode::listenOnly));
    ASSERT_TRUE(tap.start(TapMode::listenOnly, sink));
    EXPECT_EQ(tap.name(), "evdev");
}

// Counts what reaches the sink and keeps the hits in order, without their time stamps. Losses,
// slowness and answers are counted apart, so a test can show that a change of source was not
// reported as a loss.
struct CountingSink final : TapSink {
    Swallow handle(const TapInput&) override
    {
        ++inputs;
        return Swallow::no;
    }
    void activated(ShortcutAction action, ShortcutPhase phase, std::optional<std::chrono::microseconds>) override
    {
        hits.push_back({action, phase});
    }
    void sourceLost() override { ++lost; }
    void desktopKeysChanged(const DesktopKeys&) override { }
    void sourceSlow() override { ++slow; }
    void sourceAnswered() override { ++answered; }
    int inputs {0};
    std::vector<ShortcutHit> hits;
    int lost {0};
    int slow {0};
    int answered {0};
};

// The desktop's shortcut service first, as on a Wayland desktop, whose back
// end may be slow to answer or never answer; the input devices may not be
// read; XWayland's display last.
class WaitingSourceTest : public testing::Test {
protected:
    WaitingSourceTest()
    {
        portal.setWaits(true);
        portal.setHeld(std::nullopt);
        devices.setPermitted(TapMode::listenOnly, false);
    }

    const TapInput rightAlt {TapInput::Kind::key, KeyCode::rightAlt, KeyChange::press};
    ScriptedKeyTap portal {"portal"};
    ScriptedKeyTap devices {"evdev"};
    ScriptedKeyTap display {"x11"};
    FallbackKeyTap tap {{&portal, &devices, &display}};
    CountingSink sink;
};

TEST_F(WaitingSourceTest, PastItsBoundTheNextSourceServesUntilItsAnswerComes)
{
    ASSERT_TRUE(tap.start(TapMode::listenOnly, sink));
    EXPECT_TRUE(tap.waiting());
    EXPECT_EQ(tap.name(), "portal");
    EXPECT_FALSE(display.running()) << "within its bound, the source that waits is given its chance";

    // The devices are next in the list but not permitted, so the display takes over. An empty
    // HeldInput below, where the portal would give no value, shows which of the two was asked.
    portal.beSlow();
    EXPECT_EQ(sink.slow, 1);
    ASSERT_TRUE(display.running());
    EXPECT_FALSE(tap.waiting());
    EXPECT_EQ(tap.name(), "x11");
    EXPECT_EQ(tap.held(), HeldInput {}) << "the one that serves tells what is held";
    display.feed(rightAlt);
    EXPECT_EQ(sink.inputs, 1);

    portal.answer();
    EXPECT_EQ(sink.answered, 1);
    EXPECT_FALSE(display.running()) << "the one that served meanwhile gives way";
    EXPECT_TRUE(portal.running());
    EXPECT_EQ(tap.name(), "portal");
    portal.activate(ShortcutAction::pushToTalk, ShortcutPhase::down);
    EXPECT_EQ(sink.hits, (std::vector<ShortcutHit> {{ShortcutAction::pushToTalk, ShortcutPhase::down}}));
    EXPECT_EQ(sink.lost, 0);

    tap.stop();
    EXPECT_FALSE(portal.running());
    EXPECT_EQ(tap.name(), "none");
}

TEST_F(WaitingSourceTest, AnAnswerWithinItsBoundStartsNoOtherSource)
{
    ASSERT_TRUE(tap.start(TapMode::listenOnly, sink));
    portal.answer();
    EXPECT_EQ(sink.answered, 1);
    EXPECT_FALSE(tap.waiting());
    EXPECT_FALSE(display.running());
    EXPECT_EQ(tap.name(), "portal");
    // Slowness reported after the answer must not start a second source beside the one that
    // serves.
    portal.beSlow();
    EXPECT_EQ(sink.slow, 0) << "answered: it waits no more";
    EXPECT_FALSE(display.running());
}

// A refusal while another serves leaves that one serving; one before any
// other serves blocks the run, which starts over with the others.
TEST_F(WaitingSourceTest, ARefusalLeavesTheKeysToTheNextSource)
{
    ASSERT_TRUE(tap.start(TapMode::listenOnly, sink));
    portal.beSlow();
    portal.refuse();
    EXPECT_EQ(sink.lost, 0);
    EXPECT_FALSE(portal.running());
    EXPECT_TRUE(display.running());
    EXPECT_EQ(tap.name(), "x11");
    EXPECT_TRUE(tap.permitted(TapMode::listenOnly));

    // Makes the portal usable and waiting again after its refusal, so that the next start has a
    // reason to choose it over the display.
    portal.setPermitted(TapMode::listenOnly, true);
    portal.setWaits(true);
    ASSERT_TRUE(tap.start(TapMode::listenOnly, sink));
    EXPECT_FALSE(display.running()) << "a new run asks the portal first again";
    // This time nobody else serves, so the refusal counts as a loss. The next start passes over
    // the portal and reaches the display.
    portal.refuse();
    EXPECT_EQ(sink.lost, 1);
    EXPECT_FALSE(tap.permitted(TapMode::listenOnly)) << "blocked: the run starts over";
    ASSERT_TRUE(tap.start(TapMode::listenOnly, sink));
    EXPECT_EQ(tap.name(), "x11");
}

} // namespace
} // namespace zorvi
