/*
 * Builds small WAV files in memory and checks what WavReader::read() returns: samples, rate and
 * channels, or nothing for a format it refuses. The helpers append bytes to a buffer in file
 * order, and wavFile() uses them to put together a whole file.
 */
#include "HomeHistory/WavReader.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

// RIFF numbers are little-endian, so the lowest byte goes first: 44100 (0xAC44) is written as 44
// AC 00 00.
void put32(Bytes& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put16(Bytes& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void tag(Bytes& out, const char* name)
{
    out.insert(out.end(), name, name + 4);
}

// The bytes in before land between "WAVE" and "fmt ", where a reader must skip chunks it doesn't
// know.
Bytes wavFile(const Bytes& samples, int rate, int channels, int bits = 16, const Bytes& before = {})
{
    Bytes body;
    tag(body, "WAVE");
    body.insert(body.end(), before.begin(), before.end());
    tag(body, "fmt ");
    put32(body, 16);
    put16(body, 1);
    put16(body, static_cast<std::uint16_t>(channels));
    put32(body, static_cast<std::uint32_t>(rate));
    put32(body, static_cast<std::uint32_t>(rate * channels * bits / 8));
    put16(body, static_cast<std::uint16_t>(channels * bits / 8));
    put16(body, static_cast<std::uint16_t>(bits));
    tag(body, "data");
    put32(body, static_cast<std::uint32_t>(samples.size()));
    body.insert(body.end(), samples.begin(), samples.end());
    Bytes file;
    tag(file, "RIFF");
    put32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

TEST(WavReader, ReadsTheFormatAndSamplesPastOtherChunks)
{
    const Bytes samples {1, 2, 3, 4, 5, 6, 7, 8};
    Bytes list;
    tag(list, "LIST");
    // An odd length of 3 is followed by a padding byte that the length leaves out; without
    // skipping it, "fmt " would be missed.
    put32(list, 3);
    list.insert(list.end(), {'a', 'b', 'c', 0});
    EXPECT_EQ(WavReader::read(wavFile(samples, 44100, 2, 16, list)), (WavPcm {samples, 44100, 2}));
    EXPECT_EQ(WavReader::read(wavFile(samples, 16000, 1)), (WavPcm {samples, 16000, 1}));
}

TEST(WavReader, RefusesWhatNoOutputPlaysAndKeepsWholeFramesOfACutFile)
{
    EXPECT_EQ(WavReader::read(wavFile({1, 2}, 16000, 1, 8)), std::nullopt) << "8-bit";
    EXPECT_EQ(WavReader::read(wavFile({1, 2}, 16000, 0)), std::nullopt) << "no channels";
    EXPECT_EQ(WavReader::read(wavFile({1, 2}, 0, 1)), std::nullopt) << "no rate";
    EXPECT_EQ(WavReader::read(Bytes {'R', 'I', 'F', 'F'}), std::nullopt);
    EXPECT_EQ(WavReader::read(Bytes {}), std::nullopt);

    Bytes cut = wavFile({1, 2, 3, 4, 5, 6, 7, 8}, 16000, 2);
    // Five of the eight sample bytes remain, though the header still says eight. A stereo 16-bit
    // frame takes four, so one whole frame is kept.
    cut.resize(cut.size() - 3);
    EXPECT_EQ(WavReader::read(cut), (WavPcm {{1, 2, 3, 4}, 16000, 2}));
}

} // namespace
} // namespace zorvi
