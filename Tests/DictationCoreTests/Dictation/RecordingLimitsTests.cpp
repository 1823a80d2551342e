/*
 * Feeds RecordingLimits timed audio chunks and asks for its verdict at chosen moments, all on an
 * artificial clock. Chunks are built as raw 16-bit samples, and their loudness and timing decide
 * whether the early checks report a missing stream, a muted microphone or no speech. Later checks
 * cover the warning and the stop for long recordings. Verdicts depend on earlier calls, since a
 * check can move the listening window or use up a one-time result, so the order of calls within a
 * test matters. The remaining tests cover the loudness measure and the processing timeout.
 */
#include "Dictation/RecordingLimits.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

namespace zorvi {
namespace {

using Action = RecordingLimitAction;

std::vector<std::uint8_t> samples(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> bytes;
    for (int value : values) {
        // Going through the unsigned type keeps the two's complement bits, so -32768 becomes
        // 0x8000 and is stored low byte first as 00 80.
        const auto raw = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
        bytes.push_back(static_cast<std::uint8_t>(raw & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(raw >> 8));
    }
    return bytes;
}

// The default 1600 samples make 3200 bytes, a tenth of a second at the 32000 bytes per second used
// below.
std::vector<std::uint8_t> chunkOf(int value, std::size_t count = 1600)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < count; ++i) {
        const auto one = samples({value});
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

const std::vector<std::uint8_t> speech = chunkOf(3000);
const std::vector<std::uint8_t> hiss = chunkOf(20); // signal, far below the speech level
const std::vector<std::uint8_t> silence = chunkOf(0);

class RecordingLimitsTimeline : public testing::Test {
protected:
    TimePoint at(double seconds) const
    {
        // Truncation is harmless here because the limits under test fall on whole seconds, which a
        // double holds exactly.
        return start + std::chrono::duration_cast<TimePoint::duration>(Seconds(seconds));
    }

    const TimePoint start = fromUnixSeconds(1'700'000'000);
    // Must stay below start: members are initialised in the order they are declared, and this one
    // reads start.
    RecordingLimits limits {start};
};

TEST(Level, MeasuresRootMeanSquare)
{
    EXPECT_EQ(Level::rms({}), 0.0F);
    // Half a sample measures as silence, and the odd byte at the end of a longer chunk is likewise
    // ignored.
    EXPECT_EQ(Level::rms(std::vector<std::uint8_t> {0x7F}), 0.0F);
    EXPECT_EQ(Level::rms(chunkOf(-32768, 8)), 1.0F);
    EXPECT_EQ(Level::rms(chunkOf(16384, 8)), 0.5F);
    EXPECT_EQ(Level::rms(chunkOf(-16384, 8)), 0.5F);
    auto withOddByte = chunkOf(16384, 4);
    withOddByte.push_back(0xFF);
    EXPECT_EQ(Level::rms(withOddByte), 0.5F);
}

// These eleven samples have an RMS just below 0.01 in double precision that
// rounds to exactly 0.01 in single precision.
const std::vector<std::uint8_t> thresholdChunk = samples({340, 308, 323, 254, 281, 336, 357, 376, 346, 303, 360});

// The next test relies on this equality; without it that test would no longer probe the edge.
TEST(Level, ThresholdChunkIsExactlyTheSpeechLevelInSinglePrecision)
{
    EXPECT_EQ(Level::rms(thresholdChunk), RecordingLimits::silenceRms);
}

TEST_F(RecordingLimitsTimeline, ChunkAtExactlyTheSpeechLevelCountsAsHeard)
{
    limits.noteChunk(thresholdChunk, at(1));
    EXPECT_EQ(limits.check(at(5)), std::nullopt);
    EXPECT_EQ(limits.check(at(30)), std::nullopt);
}

TEST_F(RecordingLimitsTimeline, NoChunkTimesOutAtEightSeconds)
{
    EXPECT_EQ(limits.check(at(4.9)), std::nullopt);
    EXPECT_EQ(limits.check(at(7.9)), std::nullopt);
    EXPECT_FALSE(limits.heardChunk());
    EXPECT_EQ(limits.check(at(8.0)), Action::openTimeout);
    EXPECT_EQ(limits.check(at(8.5)), std::nullopt);
}

// A check at 5 s with no chunk yet makes the five-second window begin at the first chunk, so 6 + 5
// puts the verdict at 11.
TEST_F(RecordingLimitsTimeline, LateFirstChunkGetsAFullWindowOfItsOwn)
{
    EXPECT_EQ(limits.check(at(5)), std::nullopt); // now waiting for the first chunk
    limits.noteChunk(hiss, at(6));
    EXPECT_TRUE(limits.heardChunk());
    EXPECT_EQ(limits.check(at(6.5)), std::nullopt);
    EXPECT_EQ(limits.check(at(10.9)), std::nullopt);
    EXPECT_EQ(limits.check(at(11)), Action::noAudio);
    EXPECT_EQ(limits.check(at(11.5)), std::nullopt);
}

TEST_F(RecordingLimitsTimeline, LateSpeechInsideTheMovedWindowIsHeard)
{
    // Called for its side effect: it moves the window. Without it the check at 11 would answer
    // noAudio.
    limits.check(at(5.5));
    limits.noteChunk(hiss, at(6));
    limits.noteChunk(speech, at(10.9));
    EXPECT_EQ(limits.check(at(11)), std::nullopt);
}

TEST_F(RecordingLimitsTimeline, WindowStaysAtTheStartWithoutATickPastFiveSeconds)
{
    // This check comes too early to move the window, which therefore closed at 5, before the chunk
    // at 6.
    EXPECT_EQ(limits.check(at(4.5)), std::nullopt);
    limits.noteChunk(hiss, at(6));
    EXPECT_EQ(limits.check(at(6)), Action::noAudio);
}

TEST_F(RecordingLimitsTimeline, EarlyFirstChunkLeavesTheWindowAtTheStart)
{
    limits.noteChunk(hiss, at(3));
    limits.noteChunk(speech, at(5.2)); // past the window: not measured
    // Only the time passed in counts, so asking about 4.9 after a chunk at 5.2 is still too early
    // for a verdict.
    EXPECT_EQ(limits.check(at(4.9)), std::nullopt);
    EXPECT_EQ(limits.check(at(5)), Action::noAudio);
}

TEST_F(RecordingLimitsTimeline, AllZeroAudioIsAMutedMicrophone)
{
    for (int tenth = 0; tenth < 50; ++tenth)
        limits.noteChunk(silence, at(tenth / 10.0));
    EXPECT_EQ(limits.check(at(4.9)), std::nullopt);
    EXPECT_EQ(limits.check(at(5)), Action::micMuted);
    EXPECT_EQ(limits.check(at(5.5)), std::nullopt);
}

TEST_F(RecordingLimitsTimeline, OneNonZeroByteIsSignalButNotSpeech)
{
    auto almostSilent = silence;
    // Byte 1234 is the low byte of sample 617, which becomes 1. That is enough to turn micMuted
    // into noAudio.
    almostSilent[1234] = 1;
    limits.noteChunk(silence, at(0.1));
    limits.noteChunk(almostSilent, at(0.2));
    limits.noteChunk(silence, at(0.3));
    EXPECT_EQ(limits.check(at(5)), Action::noAudio);
}

TEST_F(RecordingLimitsTimeline, WarnsOnceThenStopsRepeatedly)
{
    limits.noteChunk(speech, at(0.1));
    EXPECT_EQ(limits.check(at(5)), std::nullopt);
    EXPECT_EQ(limits.check(at(1139.5)), std::nullopt);
    EXPECT_FALSE(limits.warned());
    // The warning comes 60 seconds before the stop at 1200 and is given once, while the stop is
    // repeated on later checks.
    EXPECT_EQ(limits.check(at(1140)), Action::warn);
    EXPECT_TRUE(limits.warned());
    EXPECT_EQ(limits.check(at(1140.5)), std::nullopt);
    EXPECT_EQ(limits.check(at(1199.5)), std::nullopt);
    EXPECT_EQ(limits.check(at(1200)), Action::stop);
    EXPECT_EQ(limits.check(at(1200.5)), Action::stop);
}

TEST_F(RecordingLimitsTimeline, AudioVerdictComesOnceAndBeforeTheHoldChecks)
{
    // Both verdicts are due at 1200. The first check spends the one about audio, and the second
    // reaches the stop.
    EXPECT_EQ(limits.check(at(1200)), Action::openTimeout);
    EXPECT_EQ(limits.check(at(1200)), Action::stop);
}

TEST_F(RecordingLimitsTimeline, StopComesBeforeAnUngivenWarning)
{
    limits.noteChunk(speech, at(0.1));
    // At 1250 the warning is overdue too, but the stop wins and the warning stays ungiven.
    EXPECT_EQ(limits.check(at(1250)), Action::stop);
    EXPECT_FALSE(limits.warned());
}

TEST(RecordingLimits, ToleratesAStartInTheDistantPast)
{
    // The time elapsed since min() can exceed what the clock's own duration holds, yet it must
    // still count as past both limits.
    RecordingLimits limits {TimePoint::min()};
    EXPECT_EQ(limits.check(fromUnixSeconds(0)), Action::openTimeout);
    EXPECT_EQ(limits.check(fromUnixSeconds(0)), Action::stop);
}

TEST(ProcessingTimeout, GrowsWithTheRecordingLength)
{
    // The values fit a tenth of the length plus 2, kept between 12 and 62: 150 s gives 15 + 2 =
    // 17, and 700 s stays at 62.
    const std::vector<std::pair<double, double>> cases {
        {0, 12},
        {99.9, 12},
        {100, 12},
        {150, 17},
        {300, 32},
        {600, 62},
        {700, 62},
        {5000, 62},
    };
    for (const auto& [audio, timeout] : cases)
        EXPECT_DOUBLE_EQ(RecordingLimits::processingTimeout(audio), timeout) << audio;
}

TEST(ProcessingTimeout, IsOverdueOnlyWhenStrictlyExceeded)
{
    // Length is derived from the byte count, so 150 times this is 150 s of audio with a timeout of
    // 17 s.
    constexpr std::size_t bytesPerSecond = 32000;
    EXPECT_FALSE(RecordingLimits::processingOverdue(100 * bytesPerSecond, Seconds(12)));
    EXPECT_TRUE(RecordingLimits::processingOverdue(100 * bytesPerSecond, Seconds(12.01)));
    EXPECT_FALSE(RecordingLimits::processingOverdue(150 * bytesPerSecond, Seconds(17)));
    EXPECT_TRUE(RecordingLimits::processingOverdue(150 * bytesPerSecond, Seconds(17.001)));
    EXPECT_FALSE(RecordingLimits::processingOverdue(700 * bytesPerSecond, Seconds(62)));
    EXPECT_TRUE(RecordingLimits::processingOverdue(700 * bytesPerSecond, Seconds(62.5)));
}

} // namespace
} // namespace zorvi
