/*
 * Checks which permissions DesktopPermissionProbe reports for a given key tap, key source and
 * microphone picker, and how reading fields depends on the session's accessibility switch. The
 * tests build probes from working parts and from parts that point nowhere, then compare the
 * answers. The switch is shared by the whole session: the tests flip it over D-Bus, and the
 * fixture turns it back on after each of them. The last test covers AccessibilitySwitch, which
 * knows the state without asking for as long as a follower exists.
 */
#include "Adapters/Settings/DesktopPermissionProbe.h"
#include "Adapters/Typing/InjectorKeys.h"
#include "AppTestSupport/EventLoop.h"
#include "KeyTap/InjectedKeys.h"
#include "Platform/Accessibility/AccessibilityBus.h"
#include "Platform/Accessibility/AccessibilitySwitch.h"
#include "Platform/Audio/MicrophonePicker.h"
#include "Platform/Audio/PulseConnection.h"
#include "Platform/KeyTap/X11KeyTap.h"
#include "Platform/X11/XTestKeyInjector.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

// Keys through an injector of their own, kept alive as long as the keys.
struct OwnedKeys {
    explicit OwnedKeys(const std::string& display = {})
        : injector(std::make_shared<InjectedKeys>(), display)
    { }
    // Declared before `keys`, which is constructed from it.
    XTestKeyInjector injector;
    InjectorKeys keys {injector};
};

std::shared_ptr<const SyntheticKeys> keysOn(const std::string& display = {})
{
    auto owned = std::make_shared<OwnedKeys>(display);
    // The returned pointer refers to the keys but shares ownership of the whole OwnedKeys, so the
    // injector lives until the last copy is gone.
    return std::shared_ptr<const SyntheticKeys>(owned, &owned->keys);
}

// Flips the session's switch as another program (a settings panel) would.
void setAccessibilitySwitch(bool on)
{
    auto set = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    set << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled") << QVariant::fromValue(QDBusVariant(on));
    // The call blocks until the reply arrives, so the new value has been handled by the time a
    // test goes on. The reply itself is not checked.
    QDBusConnection::sessionBus().call(set);
}

class DesktopPermissionProbeTest : public testing::Test {
protected:
    // Runs after a failed assertion too, so a test that left the switch off doesn't affect the
    // next one.
    void TearDown() override { setAccessibilitySwitch(true); }

    // Must come before the picker, whose socket path lies inside it. No socket is ever created
    // there, so the sound server can't be reached.
    QTemporaryDir nowhere;
    std::shared_ptr<MicrophonePicker> microphones = std::make_shared<MicrophonePicker>(
        std::make_shared<PulseConnection>("Zorvi", "unix:" + nowhere.filePath("native").toStdString()));
};

TEST_F(DesktopPermissionProbeTest, TypingFollowsTheKeysAndInputFollowsTheKeyTap)
{
    DesktopPermissionProbe probe(microphones, std::make_shared<X11KeyTap>(), keysOn());
    EXPECT_TRUE(probe.granted(Permission::accessibility)) << "the display takes synthetic keys";
    EXPECT_TRUE(probe.granted(Permission::inputMonitoring)) << "the X server offers raw key events";
    EXPECT_FALSE(probe.granted(Permission::microphone)) << "this desktop has no sound server";

    // Only the display differs from the first probe, so the two refusals come from the missing X
    // server.
    DesktopPermissionProbe elsewhere(microphones, std::make_shared<X11KeyTap>(":999"), keysOn(":999"));
    EXPECT_FALSE(elsewhere.granted(Permission::inputMonitoring)) << "a display that is not there";
    EXPECT_FALSE(elsewhere.granted(Permission::accessibility)) << "no display to type into";
    // Without a key source there is nothing to type with, even on a working display.
    DesktopPermissionProbe keyless(microphones, std::make_shared<X11KeyTap>(), nullptr);
    EXPECT_FALSE(keyless.granted(Permission::accessibility));
}

TEST_F(DesktopPermissionProbeTest, TheAccessibilitySwitchGatesReadingNotTypingAndCanBeTurnedOn)
{
    DesktopPermissionProbe probe(microphones, std::make_shared<X11KeyTap>(), keysOn());
    EXPECT_TRUE(probe.fieldsReadable()) << "the private desktop switches the bus on";

    setAccessibilitySwitch(false);
    EXPECT_FALSE(probe.fieldsReadable());
    EXPECT_FALSE(AccessibilityBus::switchedOn());
    // The same probe still grants typing while the switch is off, so the two answers are
    // independent.
    EXPECT_TRUE(probe.granted(Permission::accessibility)) << "typing needs no accessibility bus";

    // Turning the switch on through the probe must show both in the bus's own state and in what
    // the probe reports afterwards.
    EXPECT_TRUE(probe.allowFieldReading());
    EXPECT_TRUE(AccessibilityBus::switchedOn());
    EXPECT_TRUE(probe.fieldsReadable());
}

// Followed, the switch is known without asking, turns with the launcher's
// announcement of another program's change and with our own, and is asked
// again once nothing follows it.
TEST_F(DesktopPermissionProbeTest, AFollowedSwitchTurnsWithTheLaunchersAnnouncements)
{
    using test::waitUntil;
    auto follower = std::make_unique<AccessibilitySwitch>();
    // known() is an optional: before anything is known it equals neither true nor false, so this
    // waits for a real answer.
    ASSERT_TRUE(waitUntil([] { return AccessibilitySwitch::known() == true; }));

    setAccessibilitySwitch(false);
    ASSERT_TRUE(waitUntil([] { return AccessibilitySwitch::known() == false; }));
    EXPECT_FALSE(AccessibilityBus::switchedOn());

    EXPECT_TRUE(AccessibilityBus::switchOn());
    // Our own change is waited for as well, because the follower may learn of it only after
    // switchOn has returned.
    EXPECT_TRUE(waitUntil([] { return AccessibilitySwitch::known() == true; }));

    follower.reset();
    EXPECT_EQ(AccessibilitySwitch::known(), std::nullopt);
    // Changed while nothing follows the switch, so a remembered "on" would make the next check
    // fail.
    setAccessibilitySwitch(false);
    EXPECT_FALSE(AccessibilityBus::switchedOn()) << "asked, not remembered";
}

} // namespace
} // namespace zorvi::app
