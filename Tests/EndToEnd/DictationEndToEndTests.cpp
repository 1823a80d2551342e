/*
 * Runs one dictation through the controller with a WAV file as the microphone, the real socket
 * client and in-memory twins around them, then checks the inserted text. Key events are handed in
 * directly, while audio chunks and server messages reach the controller through callbacks as
 * waitUntil turns the event loop. The client has to be ready before the key goes down, and the
 * samples have to run out before it comes up.
 */
#include "Adapters/Service/ServerClient.h"
#include "AppTestSupport/EventLoop.h"
#include "Audio/MuteControllerPort.h"
#include "Dictation/DictationController.h"
#include "EndToEndSupport/OneMicrophone.h"
#include "EndToEndSupport/SupervisedStandIn.h"
#include "EndToEndSupport/Tone.h"
#include "EndToEndSupport/WavFileAudio.h"
#include "StandIns/SilentSoundPlayer.h"
#include "Twins/InMemoryFrontmostApp.h"
#include "Twins/InMemoryIndicator.h"
#include "Twins/InMemoryInserter.h"
#include "Twins/InMemoryMetrics.h"
#include "Twins/InMemoryNetwork.h"
#include "Twins/InMemoryNotices.h"

#include <gtest/gtest.h>

using namespace zorvi;
using namespace zorvi::app;
using zorvi::test::SupervisedStandIn;
using zorvi::test::waitUntil;
using zorvi::test::WavFileAudio;

namespace {

class QuietMuting final : public MuteControllerPort {
public:
    void dictationStarted(const SoundSettings&) override { }
    void recordingStarted() override { }
    void dictationEnded() override { }
};

} // namespace

// A dictation from the key press to the inserted text, through the real socket
// client and the stand-in service that the real supervisor started.
TEST(DictationEndToEnd, SpokenAudioBecomesInsertedText)
{
    SupervisedStandIn standIn;
    const std::shared_ptr<ServerClient>& client = standIn.client();

    const QString wav = standIn.filePath(QStringLiteral("speech.wav"));
    // One second of tone is 16000 samples or 32000 bytes, which WavFileAudio delivers as ten
    // chunks of 3200.
    WavFileAudio::writeWav(wav, zorvi::test::tone(1000));

    // The controller's clock moves 100 ms with every chunk, as real capture would.
    TimePoint clock = fromUnixSeconds(1'700'000'000);
    // Declared ahead of the audio because the chunk callback captures it by reference; it is
    // filled in further down, before the key press.
    std::unique_ptr<DictationController> controller;
    auto audio = std::make_shared<WavFileAudio>(wav, [&](Bytes chunk) {
        // Time follows the audio and not the speed of the machine: ten chunks add 1000 ms however
        // fast the loop delivers them.
        clock += std::chrono::milliseconds(100);
        controller->handle(ControllerEvent::AudioChunk {std::move(chunk)});
    });
    auto inserter = std::make_shared<InMemoryInserter>();
    auto frontmost = std::make_shared<InMemoryFrontmostApp>();
    frontmost->setCurrent(AppContext {"org.example.Notes", "Draft", std::nullopt, false});
    auto notices = std::make_shared<InMemoryNotices>();
    int ids = 0;
    // Only what a plain dictation touches; the rest does nothing.
    controller = std::make_unique<DictationController>(DictationController::Collaborators {
        .audio = audio,
        .server = client,
        .inserter = inserter,
        .indicator = std::make_shared<InMemoryIndicator>(),
        .frontmost = frontmost,
        .network = std::make_shared<InMemoryNetwork>(),
        .metrics = std::make_shared<InMemoryMetrics>(),
        .now = [&clock] { return clock; },
        .newId = [&ids] { return "dictation-" + std::to_string(++ids); },
        .notices = notices,
        .talkShortcut = [] { return std::string("Right Alt"); },
        .sounds = std::make_shared<SilentSoundPlayer>(),
        .muting = std::make_shared<QuietMuting>(),
        .microphones = std::make_shared<zorvi::test::OneMicrophone>(),
    });
    // Set before connect, so the controller is already listening when the first message arrives.
    client->onMessage
        = [&controller](const ServerMessage& message) { controller->handle(ControllerEvent::Server {message}); };

    client->connect();
    ASSERT_TRUE(waitUntil([&] { return client->isReady(); }));

    controller->handle(ControllerEvent::Signal::keyDown);
    ASSERT_EQ(controller->state(), DictationController::State::listening);
    // finishedPlaying also holds while no samples are loaded, so this wait means something only
    // once the controller has started the audio.
    ASSERT_TRUE(waitUntil([&] { return audio->finishedPlaying(); }));
    // With the ten chunks before it, this step puts the key release 1100 ms after the key press on
    // the controller's clock.
    clock += std::chrono::milliseconds(100);
    controller->handle(ControllerEvent::Signal::keyUp);

    ASSERT_TRUE(waitUntil([&] { return !inserter->insertions().empty(); }));
    EXPECT_EQ(inserter->insertions().front().text, "Recording of 1000 ms.");
    EXPECT_EQ(controller->state(), DictationController::State::idle);
    EXPECT_TRUE(notices->offered().empty());
}
