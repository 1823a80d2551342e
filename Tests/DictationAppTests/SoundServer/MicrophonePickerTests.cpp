/*
 * Checks how the picker lists, finds and watches microphones on the running sound server. Each
 * test builds its own picker on a new connection; some redirect it to a made-up lid folder or to a
 * socket path where no server listens. Tests that plug a source load a module with pactl, run the
 * event loop until the picker has noticed, then unload the module by the index that pactl printed.
 * Unloading matters because the server, and so the source, outlives the test.
 */
#include "AppTestSupport/EventLoop.h"
#include "Platform/Audio/MicrophonePicker.h"
#include "Platform/Audio/PulseConnection.h"
#include "SoundServer.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

using test::SoundServer;

// The pointer leads into the vector passed in, so that vector must outlive it; null means no
// device has this id. With a temporary list the result may only be used within the same statement.
const MicDevice* named(const std::vector<MicDevice>& devices, const std::string& id)
{
    const auto found = std::find_if(devices.begin(), devices.end(), [&](const MicDevice& d) { return d.id == id; });
    return found == devices.end() ? nullptr : &*found;
}

TEST(MicrophonePicker, ListsSourcesWithTheirKindAndNeverAnOutputsMonitor)
{
    // The path lies in a new, empty folder and does not exist, so the lid of the machine running
    // the tests cannot affect the result.
    QTemporaryDir noLids;
    MicrophonePicker picker(std::make_shared<PulseConnection>(), noLids.filePath("none").toStdString());
    const std::vector<MicDevice> devices = picker.devices();

    const MicDevice* usb = named(devices, "usb_mic");
    const MicDevice* builtIn = named(devices, "builtin_mic");
    ASSERT_TRUE(usb && builtIn);
    EXPECT_EQ(usb->name, "USB_Microphone");
    EXPECT_FALSE(usb->isBuiltIn);
    EXPECT_FALSE(usb->osVirtual);
    EXPECT_TRUE(builtIn->isBuiltIn);
    EXPECT_FALSE(builtIn->osVirtual);
    EXPECT_EQ(std::count_if(devices.begin(), devices.end(), [](const MicDevice& d) { return d.isSystemDefault; }), 1);
    EXPECT_TRUE(usb->isSystemDefault);
    // Sinks are outputs, and what they play is no microphone: never listed, never found.
    for (const char* output : {"speaker", "speaker.monitor", "mic_feed.monitor"}) {
        // Both ways in are checked, since source() could still find by name what the list leaves
        // out.
        EXPECT_EQ(named(devices, output), nullptr) << output;
        EXPECT_EQ(picker.source(output), std::nullopt) << output;
    }
    // An ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(picker.source("usb_mic").has_value());
    EXPECT_EQ(picker.source("usb_mic")->name, "usb_mic");
    EXPECT_GT(picker.source("usb_mic")->rate, 0U);
}

// No sound server is another matter than a microphone the user did not allow:
// the picker tells the two apart.
TEST(MicrophonePicker, TellsAnUnreachableSoundServerApart)
{
    MicrophonePicker running(std::make_shared<PulseConnection>());
    EXPECT_TRUE(running.serverReachable());
    EXPECT_TRUE(running.hasMicrophone());

    QTemporaryDir nowhere;
    // The socket path lies in a fresh, empty folder, so nothing can answer there, whatever server
    // the environment names.
    MicrophonePicker missing(
        std::make_shared<PulseConnection>("Zorvi", "unix:" + nowhere.filePath("no-server").toStdString()));
    EXPECT_FALSE(missing.serverReachable());
    EXPECT_FALSE(missing.hasMicrophone());
    EXPECT_TRUE(missing.devices().empty());
}

TEST(MicrophonePicker, AClosedLidMakesOnlyTheBuiltInMicrophoneUnusable)
{
    QTemporaryDir root;
    const std::filesystem::path lids = root.filePath("lid").toStdString();
    std::filesystem::create_directories(lids / "LID");
    // The stream is a temporary: it is closed, and its text written out, at the end of this
    // statement, before the picker can read the file.
    std::ofstream(lids / "LID" / "state") << "state:      closed\n";
    MicrophonePicker picker(std::make_shared<PulseConnection>(), lids);
    const std::vector<MicDevice> devices = picker.devices();

    ASSERT_TRUE(named(devices, "builtin_mic") && named(devices, "usb_mic"));
    EXPECT_EQ(named(devices, "builtin_mic")->unusable, MicUnusable::lidClosed);
    // nullopt means nothing stands in the way of using the device.
    EXPECT_EQ(named(devices, "usb_mic")->unusable, std::nullopt);
}

TEST(MicrophonePicker, PluggingAndUnpluggingASourceCallsTheObserver)
{
    MicrophonePicker picker(std::make_shared<PulseConnection>());
    int changes = 0;
    picker.observeDevices([&] { ++changes; });
    // On success pactl prints the new module's index, which unload-module needs later; an empty
    // answer means loading failed. The new source records from a sink's monitor, yet it has to be
    // found as a microphone under its own name.
    const QString module = SoundServer::pactl({"load-module", "module-remap-source", "source_name=headset_mic",
        "master=mic_feed.monitor", "source_properties=device.class=sound"});
    ASSERT_FALSE(module.isEmpty());
    ASSERT_TRUE(test::waitUntil([&] { return changes >= 1; }));
    EXPECT_TRUE(picker.source("headset_mic").has_value());

    // One plugging may call the observer more than once, so the count is taken afresh here and the
    // unplugging must raise it further.
    const int afterPlugging = changes;
    // unload-module prints nothing when it works, so pactl() would answer an empty string either
    // way; the optional tells success from failure.
    ASSERT_TRUE(SoundServer::pactlSucceeded({"unload-module", module}));
    ASSERT_TRUE(test::waitUntil([&] { return changes > afterPlugging; }));
    EXPECT_EQ(picker.source("headset_mic"), std::nullopt);
}

// Asked every few seconds while the application rests and at every
// dictation's start, the server is listed again only after it told of a
// source coming or going.
TEST(MicrophonePicker, TheServerIsListedAgainOnlyAfterASourceCameOrWent)
{
    MicrophonePicker picker(std::make_shared<PulseConnection>());
    EXPECT_TRUE(picker.hasMicrophone());
    EXPECT_TRUE(picker.hasMicrophone());
    EXPECT_TRUE(picker.source("usb_mic").has_value());
    EXPECT_NE(named(picker.devices(), "usb_mic"), nullptr);
    test::settle();
    EXPECT_TRUE(picker.hasMicrophone());
    // Three calls of hasMicrophone, one of source and one of devices have cost a single listing.
    EXPECT_EQ(picker.microphoneQuestions(), 1);

    const QString module = SoundServer::pactl({"load-module", "module-remap-source", "source_name=spare_mic",
        "master=mic_feed.monitor", "source_properties=device.class=sound"});
    ASSERT_FALSE(module.isEmpty());
    // The wait may ask source() many times before the module's source appears, yet the count below
    // goes from 1 to 2 only: polling alone must not list the server again.
    ASSERT_TRUE(test::waitUntil([&] { return picker.source("spare_mic").has_value(); }));
    EXPECT_EQ(picker.microphoneQuestions(), 2);
    ASSERT_TRUE(SoundServer::pactlSucceeded({"unload-module", module}));
    EXPECT_TRUE(test::waitUntil([&] { return !picker.source("spare_mic").has_value(); }));
    EXPECT_TRUE(picker.hasMicrophone());
    // The removal costs one more listing, 2 to 3, however often the wait above asked.
    EXPECT_EQ(picker.microphoneQuestions(), 3);
}

} // namespace
} // namespace zorvi::app
