/*
 * Asks the permission probe about the microphone over two connections: one with default settings
 * and one whose socket path leads nowhere. The answers must differ, so the grant follows what the
 * sound server offers.
 */
#include "Adapters/Settings/DesktopPermissionProbe.h"
#include "Platform/Audio/MicrophonePicker.h"
#include "Platform/Audio/PulseConnection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

TEST(DesktopPermissionProbe, TheMicrophoneIsGrantedWhenTheSoundServerHasASourceToRecord)
{
    DesktopPermissionProbe probe(
        std::make_shared<MicrophonePicker>(std::make_shared<PulseConnection>()), nullptr, nullptr);
    EXPECT_TRUE(probe.granted(Permission::microphone));
    EXPECT_FALSE(probe.granted(Permission::inputMonitoring)) << "no key tap, no input source";

    // The new folder is empty, so there is no socket named native in it to connect to.
    QTemporaryDir nowhere;
    DesktopPermissionProbe unreachable(std::make_shared<MicrophonePicker>(std::make_shared<PulseConnection>(
                                           "Zorvi", "unix:" + nowhere.filePath("native").toStdString())),
        nullptr, nullptr);
    EXPECT_FALSE(unreachable.granted(Permission::microphone)) << "a sound server out of reach offers nothing";
}

} // namespace
} // namespace zorvi::app
