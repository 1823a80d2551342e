#include "KeyTap/FallbackKeyTap.h"

#include "Shortcuts/KeyCode.h"
#include "Twins/ScriptedKeyTap.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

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
    ASSERT_TRUE(tap.start(TapMode::active, sink));
    EXPECT_FALSE(display.running()) << "the previous run was stopped";
    EXPECT_EQ(tap.name(), "evdev");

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
    devices.setPermitted(TapMode::listenOnly, true);
    EXPECT_TRUE(tap.permitted(TapMode::listenOnly));
    portal.setPermitted(TapMode::listenOnly, false);
    EXPECT_FALSE(tap.permitted(TapMode::listenOnly)) << "though another source could run";
    tap.stop();
    EXPECT_TRUE(tap.permitted(TapMode::listenOnly));
    ASSERT_TRUE(tap.start(TapMode::listenOnly, sink));
    EXPECT_EQ(tap.name(), "evdev");
}

} // namespace
} // namespace zorvi
