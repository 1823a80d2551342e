#include "Platform/Audio/MicrophonePicker.h"
#include "Platform/Audio/PulseConnection.h"
#include "Platform/X11KeyTap.h"
#include "Adapters/Settings/DesktopPermissionProbe.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

TEST(DesktopPermissionProbe, AccessibilityAndInputFollowTheBusAndTheKeyTap)
{
    QTemporaryDir nowhere;
    auto microphones = std::make_shared<MicrophonePicker>(
        std::make_shared<PulseConnection>("Zorvi", "unix:" + nowhere.filePath("native").toStdString()));

    DesktopPermissionProbe probe(microphones, std::make_shared<X11KeyTap>());
    EXPECT_TRUE(probe.granted(Permission::accessibility)) << "the private desktop switches the bus on";
    EXPECT_TRUE(probe.granted(Permission::inputMonitoring)) << "the X server offers raw key events";
    EXPECT_FALSE(probe.granted(Permission::microphone)) << "this desktop has no sound server";

    DesktopPermissionProbe elsewhere(microphones, std::make_shared<X11KeyTap>(":999"));
    EXPECT_FALSE(elsewhere.granted(Permission::inputMonitoring)) << "a display that is not there";
}

} // namespace
} // namespace zorvi::app
