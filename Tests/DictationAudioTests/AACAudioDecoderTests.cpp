/*
 * Encodes a synthetic tone to M4A and checks what the decoder makes of it whole, cut short or
 * altered, and of input that is no M4A at all. The two encoding helpers write through a temporary
 * folder and hand back plain bytes. Input the decoder refuses gives no value and, unless it is
 * empty, one error line. The last two tests leave the decoder aside and read the WAV header field
 * by field through littleEndian().
 */
#include "AACAudioDecoder.h"
#include "AACAudioEncoder.h"
#include "FFmpegM4ACodec.h"
#include "M4AFileWriter.h"
#include "Support/CapturedDiagnostics.h"
#include "Support/FileContents.h"
#include "TestAudio.h"
#include "TestSupport/TempFolder.h"
#include "WavFile.h"

#include <gtest/gtest.h>

using namespace zorvi;
using zorvi::fixtures::gliding;
using zorvi::fixtures::rms;
using zorvi::fixtures::TempFolder;

namespace {

Bytes encoded(const Bytes& pcm)
{
    TempFolder folder;
    return AACAudioEncoder(folder.path(), std::make_shared<FFmpegM4ACodec>()).encodeAAC(pcm);
}

// An M4A file of another layout than the recordings': each channel carries the
// gliding tone at `rate`.
Bytes encodedAs(int rate, int channels, std::int64_t frames)
{
    Bytes pcm;
    const Bytes mono = gliding(frames);
    // A sample is two bytes, and each is repeated once per channel, so for stereo the bytes a b
    // become a b a b. The bound skips an odd byte at the end.
    for (std::size_t index = 0; index + 1 < mono.size(); index += 2) {
        for (int channel = 0; channel < channels; ++channel)
            pcm.insert(pcm.end(), {mono[index], mono[index + 1]});
    }
    TempFolder folder;
    const auto file = folder / "fixture.m4a";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    EXPECT_FALSE(M4AFileWriter::write(file, pcm, deadline, {rate, channels}));
    // A file that cannot be read becomes empty bytes, which the decoder refuses, so the calling
    // test fails on its own assertion.
    return bytesOf(FileContents::read(file).value_or(""));
}

// Starts at the highest byte and shifts down, so 24 00 00 00 in hex gives 0x24, which is 36. There
// is no bounds check: offset plus size must lie within the bytes, and size may be at most 4.
std::uint32_t littleEndian(const Bytes& bytes, std::size_t offset, int size)
{
    std::uint32_t value = 0;
    for (int index = size - 1; index >= 0; --index)
        value = (value << 8) | bytes[offset + static_cast<std::size_t>(index)];
    return value;
}

} // namespace

TEST(AACAudioDecoder, EmptyInputGivesNothingWithoutALogLine)
{
    CapturedDiagnostics log;
    EXPECT_FALSE(AACAudioDecoder::pcm16kMono({}, log.diagnostics()).has_value());
    EXPECT_TRUE(log.lines().empty());
}

TEST(AACAudioDecoder, InputThatIsNoM4AGivesNothingAndOneLogLine)
{
    const Bytes noise = [] {
        Bytes bytes(4096);
        // A fixed seed gives the same noise on every run. The top byte of the state is used
        // because the low bits of such a generator repeat after short cycles.
        std::uint32_t state = 12345;
        for (auto& byte : bytes) {
            state = state * 1664525U + 1013904223U;
            byte = static_cast<std::uint8_t>(state >> 24);
        }
        return bytes;
    }();
    // The last input is a complete box of eight bytes with nothing in it, so a look at the opening
    // bytes alone would not be enough to refuse it.
    const std::vector<std::pair<const char*, Bytes>> inputs {
        {"one byte", Bytes {0x00}},
        {"text", bytesOf("this is not a recording at all")},
        {"a WAV file", WavFile::fromPcm16kMono(gliding(1600))},
        {"noise", noise},
        {"a box header alone", Bytes {0, 0, 0, 8, 'f', 't', 'y', 'p'}},
    };
    for (const auto& [name, input] : inputs) {
        SCOPED_TRACE(name);
        // A new capture for each input, so the count of one holds per input.
        CapturedDiagnostics log;
        EXPECT_FALSE(AACAudioDecoder::pcm16kMono(input, log.diagnostics()).has_value());
        ASSERT_EQ(log.lines().size(), 1U);
        EXPECT_EQ(log.lines().front().level, DiagnosticLevel::error);
        EXPECT_EQ(log.texts().front(),
            "recording: could not decode the recording (the file is damaged or is no M4A recording)");
    }
}

TEST(AACAudioDecoder, ATruncatedFileIsRefusedWhereverItIsCut)
{
    // A quarter second: a few packets, so that some cuts fall between two of them.
    const Bytes m4a = encoded(gliding(4000));
    // Makes sure there are plenty of places to cut.
    ASSERT_GT(m4a.size(), 500U);
    // Runs from one byte to one short of the whole; empty input has its own test.
    for (std::size_t kept = 1; kept < m4a.size(); ++kept) {
        const Bytes cut(m4a.begin(), m4a.begin() + static_cast<std::ptrdiff_t>(kept));
        EXPECT_FALSE(AACAudioDecoder::pcm16kMono(cut, Diagnostics::silent()).has_value()) << "kept " << kept;
    }
}

TEST(AACAudioDecoder, ASampleTablePointingPastTheDataIsRefused)
{
    Bytes m4a = encoded(gliding(4000));
    // The chunk-offset box: size, "stco", version and flags, entry count, then the first offset.
    const auto box = textOf(m4a).find("stco");
    ASSERT_NE(box, std::string_view::npos);
    // The search finds the type, which comes after the size, so version and flags are at box + 4,
    // the entry count at box + 8 and the first offset at box + 12 to 15. Filling those four bytes
    // gives 0x7f7f7f7f, over two thousand million, far past the end of this small file.
    for (std::size_t index = box + 12; index < box + 16; ++index)
        m4a[index] = 0x7f;

    CapturedDiagnostics log;
    EXPECT_FALSE(AACAudioDecoder::pcm16kMono(m4a, log.diagnostics()).has_value());
    EXPECT_EQ(log.lines().size(), 1U);
}

TEST(AACAudioDecoder, OtherRatesAndChannelCountsComeOutAs16kHzMono)
{
    for (const auto& [rate, channels] : std::vector<std::pair<int, int>> {{44100, 2}, {8000, 1}, {48000, 1}}) {
        SCOPED_TRACE(rate);
        // Half a second at the file's own rate.
        const auto decoded = AACAudioDecoder::pcm16kMono(encodedAs(rate, channels, rate / 2));
        ASSERT_TRUE(decoded.has_value());
        // Half a second at 16 kHz is 8000 samples of two bytes, so 16000 bytes whatever the source
        // rate. The tolerance of 64 bytes allows 32 samples either way.
        EXPECT_NEAR(static_cast<double>(decoded->size()), 16000.0, 64.0);
        // Channels are mixed, not summed past full scale or dropped.
        EXPECT_NEAR(rms(*decoded), rms(gliding(8000)), 0.25 * rms(gliding(8000)));
    }
}

TEST(AACAudioDecoder, WavOfNoPcmIsTheBareHeader)
{
    const Bytes header = WavFile::fromPcm16kMono({});
    ASSERT_EQ(header.size(), 44U);
    EXPECT_EQ(textOf(header).substr(0, 4), "RIFF");
    // This size counts everything after its own field, so the first 8 bytes are left out: 44 - 8 =
    // 36.
    EXPECT_EQ(littleEndian(header, 4, 4), 36U);
    EXPECT_EQ(littleEndian(header, 40, 4), 0U);
}

TEST(AACAudioDecoder, WavHeaderDescribes16kHzMono16BitPcmFollowedByThePcm)
{
    // Five samples make 10 bytes, the amount by which both size fields below exceed those of the
    // bare header.
    const Bytes pcm = gliding(5);
    const Bytes file = WavFile::fromPcm16kMono(pcm);
    ASSERT_EQ(file.size(), 44U + pcm.size());

    EXPECT_EQ(textOf(file).substr(0, 4), "RIFF");
    EXPECT_EQ(littleEndian(file, 4, 4), 36U + 10U);
    EXPECT_EQ(textOf(file).substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(littleEndian(file, 16, 4), 16U);
    EXPECT_EQ(littleEndian(file, 20, 2), 1U);
    EXPECT_EQ(littleEndian(file, 22, 2), 1U);
    EXPECT_EQ(littleEndian(file, 24, 4), 16000U);
    // Bytes per second: 16000 samples times 1 channel times 2 bytes. The field after it is the
    // size of one frame, 1 times 2.
    EXPECT_EQ(littleEndian(file, 28, 4), 32000U);
    EXPECT_EQ(littleEndian(file, 32, 2), 2U);
    EXPECT_EQ(littleEndian(file, 34, 2), 16U);
    EXPECT_EQ(textOf(file).substr(36, 4), "data");
    EXPECT_EQ(littleEndian(file, 40, 4), 10U);
    EXPECT_EQ(Bytes(file.begin() + 44, file.end()), pcm);
}
