// The permissions window on a real desktop, over the real probe: the
// accessibility bus of the session switched off and on, the key tap of the
// display, and no sound server at all.
#include "Adapters/Settings/DesktopPermissionProbe.h"
#include "Adapters/Typing/InjectorKeys.h"
#include "AppTestSupport/EventLoop.h"
#include "KeyTap/InjectedKeys.h"
#include "Kit/Controls/AppButton.h"
#include "Kit/Status/PermissionChip.h"
#include "Kit/Text/TextLabel.h"
#include "PermissionsWindow/PermissionsWindow.h"
#include "PermissionsWindow/SetupView.h"
#include "Platform/Accessibility/AccessibilityBus.h"
#include "Platform/Audio/MicrophonePicker.h"
#include "Platform/Audio/PulseConnection.h"
#include "Platform/KeyTap/X11KeyTap.h"
#include "Platform/X11/XTestKeyInjector.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

// Flips the session's switch as a settings panel of the desktop would.
void setBusSwitch(bool on)
{
    auto set = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    set << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled") << QVariant::fromValue(QDBusVariant(on));
    // Blocks until the reply arrives, so the switch has been handled before the test goes on.
    QDBusConnection::sessionBus().call(set);
}

class PermissionsWindowTest : public testing::Test {
protected:
    PermissionsWindowTest()
    {
        // Both lambdas read the fixture's members when they are called, so a request that sets
        // switchedOn shows in the next rows computed. Requests for other permissions do nothing
        // here.
        window.operations.rows = [this] {
            return PermissionSetup::rows(
                probe, PermissionSetup::keySource(tap->name()), TypingGrant::settings, switchedOn);
        };
        window.operations.request = [this](Permission permission) {
            if (permission == Permission::accessibility)
                switchedOn = probe.allowFieldReading();
        };
    }
    // The switch belongs to the session and outlives the test. Turning it on again, even after a
    // failed assertion, gives the next test the state it expects.
    void TearDown() override { setBusSwitch(true); }

    // Finds the control at the end of a permission's row, by type. Null means either no view yet
    // or a control of another type, so asking for an AppButton or a PermissionChip tells a row
    // that still needs action from a granted one.
    template <typename Widget> Widget* trailing(Permission permission)
    {
        return window.view() ? qobject_cast<Widget*>(window.view()->rowTrailing(permission)) : nullptr;
    }

    // An empty directory: the socket path built from it below names nothing, so no sound server
    // can answer there. It stands before the probe, whose initializer uses it along with tap and
    // keys.
    QTemporaryDir nowhere;
    std::shared_ptr<X11KeyTap> tap = std::make_shared<X11KeyTap>();
    XTestKeyInjector injector {std::make_shared<InjectedKeys>()};
    std::shared_ptr<InjectorKeys> keys = std::make_shared<InjectorKeys>(injector);
    DesktopPermissionProbe probe {std::make_shared<MicrophonePicker>(std::make_shared<PulseConnection>(
                                      "Zorvi", "unix:" + nowhere.filePath("native").toStdString())),
        tap, keys};
    bool switchedOn {false};
    PermissionsWindow window;
};

TEST_F(PermissionsWindowTest, TurningTheAccessibilityBusOnGrantsTheRowAndSaysSo)
{
    setBusSwitch(false);
    window.show(Lang::en);
    auto* turnOn = trailing<AppButton>(Permission::accessibility);
    ASSERT_NE(turnOn, nullptr);
    EXPECT_EQ(turnOn->text(), QStringLiteral("Turn on"));
    EXPECT_NE(trailing<PermissionChip>(Permission::inputMonitoring), nullptr) << "the display's key tap can start";

    // The click reaches operations.request, which has the probe turn the bus on; the row then
    // trades its button for a chip. The window may redraw later, hence the wait.
    QTest::mouseClick(turnOn, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return trailing<PermissionChip>(Permission::accessibility) != nullptr; }));
    EXPECT_TRUE(AccessibilityBus::switchedOn());
    EXPECT_EQ(window.view()->rowReason(Permission::accessibility)->text(),
        QStringLiteral("Turned on for this session. Apps opened before may need a restart."));
    // Keys and typing are there; the missing microphone does not hold the user.
    EXPECT_TRUE(window.view()->doneButton()->isEnabled());
}

// Nothing in the window is clicked here, so the change can only show if the window asks for its
// rows again by itself. The done button is disabled without accessibility, whereas the test above
// has it enabled without a microphone.
TEST_F(PermissionsWindowTest, ASwitchTurnedOffElsewhereShowsWithinTheNextTicks)
{
    window.show(Lang::ar);
    ASSERT_NE(trailing<PermissionChip>(Permission::accessibility), nullptr);
    setBusSwitch(false);
    ASSERT_TRUE(test::waitUntil([&] { return trailing<AppButton>(Permission::accessibility) != nullptr; }));
    EXPECT_FALSE(window.view()->doneButton()->isEnabled());
}

TEST_F(PermissionsWindowTest, WithoutASoundServerTheMicrophoneRowSaysThereIsNone)
{
    window.show(Lang::en);
    auto* check = trailing<AppButton>(Permission::microphone);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), QStringLiteral("Check again"));
    EXPECT_EQ(window.view()->rowReason(Permission::microphone)->text(),
        QStringLiteral("No microphone found. Connect one, then check again."));
    // With still no server to reach, checking again must leave a button, not a chip. The row is
    // looked up afresh instead of through the old pointer, which a rebuilt row could leave
    // dangling.
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_NE(trailing<AppButton>(Permission::microphone), nullptr);
}

} // namespace
} // namespace zorvi::app
