/*
 * Opens microphones by id against the running sound server and counts the slices that reach each
 * callback. A feed plays a tone into a sink, a source's slices arrive while waitUntil runs the
 * event loop, and the picker turns the id into the source to record.
 */
#include "AppTestSupport/EventLoop.h"
#include "Platform/Audio/AudioCapture.h"
#include "Platform/Audio/MicTestAudio.h"
#include "Platform/Audio/MicrophonePicker.h"
#include "Platform/Audio/PulseConnection.h"
#include "SoundServer.h"

#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

using test::settle;
using test::SoundServer;
using test::waitUntil;

class MicTestAudioTest : public ::testing::Test {
protected:
    std::shared_ptr<PulseConnection> connection {std::make_shared<PulseConnection>()};
    std::shared_ptr<MicrophonePicker> picker {std::make_shared<MicrophonePicker>(connection)};
    // The lookup keeps its own shared_ptr to the picker. The members above must come first, as
    // this initializer uses both.
    MicTestAudio micTest {std::make_unique<AudioCapture>(connection, Diagnostics::silent()),
        [picker = picker](const std::string& uid) { return picker->source(uid); }};
};

TEST_F(MicTestAudioTest, DeliversSlicesOfTheOpenDeviceOnly)
{
    SoundServer::Feed usb("mic_feed");
    SoundServer::Feed builtIn("wide_feed");
    std::vector<std::size_t> first;
    std::vector<std::size_t> second;
    ASSERT_TRUE(micTest.open("usb_mic", [&](const auto& samples) { first.push_back(samples.size()); }));
    ASSERT_TRUE(waitUntil([&] { return first.size() >= 2; }));

    ASSERT_TRUE(micTest.open("builtin_mic", [&](const auto& samples) { second.push_back(samples.size()); }));
    // No event runs between the second open and this count, so a slice still delivered for usb_mic
    // afterwards would break the equality below.
    const std::size_t firstCount = first.size();
    ASSERT_TRUE(waitUntil([&] { return second.size() >= 3; }));
    EXPECT_EQ(first.size(), firstCount);
    for (const std::size_t size : second)
        EXPECT_EQ(size, 1600U);

    micTest.close();
    // Closing twice is deliberate: a second close must be harmless.
    micTest.close();
    EXPECT_FALSE(micTest.isOpen());
    const std::size_t secondCount = second.size();
    settle(300);
    EXPECT_EQ(second.size(), secondCount);
}

TEST_F(MicTestAudioTest, AnUnknownDeviceDoesNotOpen)
{
    // "speaker" is a sink, so the lookup finds no source for it.
    EXPECT_FALSE(micTest.open("speaker", [](const auto&) {}));
    EXPECT_FALSE(micTest.isOpen());
}

} // namespace
} // namespace zorvi::app
