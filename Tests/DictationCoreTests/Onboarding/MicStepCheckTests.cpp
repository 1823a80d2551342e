/*
 * Pins down when the microphone step of the setup wizard counts a microphone as heard, silent or
 * missing. The first tests call `update` directly with made-up levels and moments, so each
 * boundary is hit exactly. The fixture then runs the same check behind a real `MicTestSession`:
 * samples go into the in-memory capture, the session's meter turns them into a level, and `update`
 * judges that level. The check reads no clock itself; time reaches it through the moment passed
 * in.
 */
#include "Audio/MicLevelMeter.h"
#include "Microphone/MicTestSession.h"
#include "Onboarding/MicStepCheck.h"
#include "TestSupport/FixedMoments.h"
#include "TestSupport/Mics.h"
#include "Twins/InMemoryMicTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace zorvi {
namespace {

using fixtures::after;
using fixtures::noon;

TEST(MicStepCheck, TheHeardLevelIsTheMetersMappingOfTheThreshold)
{
    // `heardLevel` lives on the meter's perceptual scale, not the raw one, so it can be compared
    // directly with what `meter().level()` returns.
    EXPECT_DOUBLE_EQ(MicStepCheck::heardLevel, MicLevelMeter::perceptual(0.005));
}

TEST(MicStepCheck, EightSecondsOfSilenceIsNotHeardUntilALoudTick)
{
    MicStepCheck check(noon);
    // The wait ends at exactly eight seconds: 7.99 s is still listening, 8 s is not.
    EXPECT_EQ(check.update(false, 0.3, after(7.99)), MicStepState::listening);
    EXPECT_EQ(check.update(false, 0.3, after(8)), MicStepState::notHeard);
    EXPECT_EQ(check.update(false, MicStepCheck::heardLevel, after(9)), MicStepState::heard);
    // Heard stays heard through later silence.
    EXPECT_EQ(check.update(false, 0, after(30)), MicStepState::heard);
    EXPECT_EQ(check.state, MicStepState::heard);
}

TEST(MicStepCheck, JustBelowTheThresholdIsSilence)
{
    MicStepCheck check(noon);
    // `nextafter` gives the largest double below the threshold. With the test above, where
    // `heardLevel` itself is heard, this fixes the comparison as "at or above".
    EXPECT_EQ(check.update(false, std::nextafter(MicStepCheck::heardLevel, 0.0), after(1)), MicStepState::listening);
}

TEST(MicStepCheck, AMissingMicrophoneRestartsTheWaitWhenItReturns)
{
    MicStepCheck check(noon);
    // The level is 1 here, so a missing microphone outranks even the loudest reading.
    EXPECT_EQ(check.update(true, 1, after(5)), MicStepState::unavailable);
    EXPECT_EQ(check.quietSince, std::nullopt);
    // Back at 20 s: the eight seconds count from there.
    EXPECT_EQ(check.update(false, 0, after(20)), MicStepState::listening);
    // 27.9 s is 7.9 s after the return; counted from noon the wait would long be over.
    EXPECT_EQ(check.update(false, 0, after(27.9)), MicStepState::listening);
    EXPECT_EQ(check.update(false, 0, after(28)), MicStepState::notHeard);

    check.restart(after(40));
    // Comparing with a newly built check shows that a restart keeps nothing of the old verdict or
    // its start moment.
    EXPECT_EQ(check, MicStepCheck(after(40)));
}

// The check fed as the wizard feeds it: from the microphone test's meter,
// every 0.25 s, with speech-like samples from the test capture.
class MicStepCheckOnTheMeter : public testing::Test {
protected:
    static std::vector<std::int16_t> tone(double amplitude)
    {
        // 1600 samples at 16000 per second are 0.1 s, which holds 22 whole periods of 220 Hz. The
        // amplitude must fit a 16-bit sample, as the cast does not clamp.
        std::vector<std::int16_t> samples(1600);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(
                std::lround(amplitude * std::sin(2 * std::numbers::pi * 220 * static_cast<double>(i) / 16000)));
        return samples;
    }

    // Runs the tick for `seconds`, the capture delivering `samples` before each.
    MicStepState listenFor(double seconds, const std::vector<std::int16_t>& samples)
    {
        // `seconds` is a moment on the fixture's timeline, not a duration, because `elapsed`
        // carries over between calls. After `listenFor(7.75, ...)` it stands at 8, so
        // `listenFor(8, ...)` runs exactly one more tick. Steps of 0.25 are exact in binary, so
        // the inclusive bound is reliable.
        for (; elapsed <= seconds; elapsed += 0.25) {
            capture->deliver(samples);
            check.update(session.meterUnavailable(), session.meter().level(), after(elapsed));
        }
        return check.state;
    }

    std::shared_ptr<InMemoryMicTest> capture = std::make_shared<InMemoryMicTest>();
    std::optional<MicDevice> device = fixtures::mic("USB Microphone");
    // The lambda reads `device` when called, so a test can change the device under a living
    // session. `capture` must stay declared above, since members are initialized in declaration
    // order.
    MicTestSession session {capture, [this] { return device; }, [] { return noon; }};
    MicStepCheck check {noon};
    double elapsed {0};
};

TEST_F(MicStepCheckOnTheMeter, AQuietRoomIsNotHeard)
{
    session.setVisible(true);
    // About 0.0007 of full scale: a room with nobody speaking.
    EXPECT_EQ(listenFor(7.75, tone(30)), MicStepState::listening);
    EXPECT_EQ(listenFor(8, tone(30)), MicStepState::notHeard);
}

TEST_F(MicStepCheckOnTheMeter, AVoiceIsHeard)
{
    session.setVisible(true);
    EXPECT_EQ(listenFor(1, tone(30)), MicStepState::listening);
    // Two loud ticks, at 1.25 s and 1.5 s, are enough; the silence that follows lasts longer than
    // eight seconds and changes nothing.
    EXPECT_EQ(listenFor(1.5, tone(6000)), MicStepState::heard);
    EXPECT_EQ(listenFor(12, tone(0)), MicStepState::heard);
}

TEST_F(MicStepCheckOnTheMeter, NoDeviceIsUnavailable)
{
    device.reset();
    session.setVisible(true);
    EXPECT_EQ(listenFor(1, tone(6000)), MicStepState::unavailable);

    // A device that refuses to open counts the same.
    device = fixtures::mic("Broken");
    // The refusal has to be in place before `refresh`, which makes the session look at the new
    // device.
    capture->refuse(device->id);
    session.refresh();
    EXPECT_EQ(listenFor(2, tone(6000)), MicStepState::unavailable);
}

} // namespace
} // namespace zorvi
