/*
 * Checks the WAV reader against the shipped sounds and against small files built in memory. The
 * helpers nest: littleEndian writes the numbers, chunk wraps a body with its id and length, format
 * makes the "fmt " chunk, and wave puts the RIFF header around the chunks. A test can so get one
 * field wrong and leave the rest valid. The reader gives either a sample spec with the PCM bytes,
 * or nothing.
 */
#include "Platform/Audio/BundledSound.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

// Lowest byte first: 22050 is 0x5622, so a width of 2 gives 0x22, then 0x56.
QByteArray littleEndian(std::uint32_t value, int width)
{
    QByteArray bytes;
    for (int i = 0; i < width; ++i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    return bytes;
}

// A stated length replaces only the number in the header. The body and its pad byte still follow
// the real size, which is how a chunk can claim more than it holds.
QByteArray chunk(const QByteArray& id, const QByteArray& body, std::optional<std::uint32_t> statedLength = {})
{
    QByteArray bytes = id + littleEndian(statedLength.value_or(body.size()), 4) + body;
    if (body.size() % 2)
        bytes.append('\0');
    return bytes;
}

// A frame of 2 channels at 16 bits takes 2 * 16 / 8 = 4 bytes. The division drops any remainder:
// 12 bits in one channel give 1.
QByteArray format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    const std::uint16_t block = channels * bits / 8;
    return chunk("fmt ",
        littleEndian(tag, 2) + littleEndian(channels, 2) + littleEndian(rate, 4) + littleEndian(rate * block, 4)
            + littleEndian(block, 2) + littleEndian(bits, 2));
}

// The RIFF length counts the "WAVE" id and the chunks, but not the 8 bytes before it, hence the 4.
QByteArray wave(const QByteArray& chunks)
{
    return "RIFF" + littleEndian(4 + chunks.size(), 4) + "WAVE" + chunks;
}

// Counting values rather than zeros, so that PCM taken from a wrong offset does not compare equal.
QByteArray bytes(int count)
{
    QByteArray data;
    for (int i = 0; i < count; ++i)
        data.append(static_cast<char>(i));
    return data;
}

TEST(BundledSound, ReadsEveryShippedSoundWhole)
{
    for (const char* name : {"start", "stop", "paste", "lock", "achievement", "warning"}) {
        SCOPED_TRACE(name);
        QFile file(QDir(ZORVI_SOUNDS_DIR).filePath(QString(name) + ".wav"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        const auto sound = BundledSound::fromWav(content);
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->spec.format, PA_SAMPLE_S16LE);
        EXPECT_EQ(sound->spec.rate, 44100U);
        EXPECT_EQ(sound->spec.channels, 1);
        // The samples are the file's last bytes (its data chunk ends it).
        ASSERT_GT(sound->pcm.size(), 0);
        EXPECT_TRUE(content.endsWith(sound->pcm));
    }
}

TEST(BundledSound, ReadsTheFormatsTheServerTakes)
{
    struct Case {
        const char* what;
        std::uint16_t tag, channels, bits;
        pa_sample_format_t expected;
    };
    // The frames here take 1, 4, 3, 8 and 4 bytes. The 24 bytes of data are a multiple of each, so
    // nothing is cut off as a part frame.
    for (const Case& c : {
             Case {"8-bit", 1, 1, 8, PA_SAMPLE_U8},
             Case {"16-bit stereo", 1, 2, 16, PA_SAMPLE_S16LE},
             Case {"24-bit", 1, 1, 24, PA_SAMPLE_S24LE},
             Case {"32-bit", 1, 2, 32, PA_SAMPLE_S32LE},
             Case {"float", 3, 1, 32, PA_SAMPLE_FLOAT32LE},
         }) {
        SCOPED_TRACE(c.what);
        const auto sound
            = BundledSound::fromWav(wave(format(c.tag, c.channels, 22050, c.bits) + chunk("data", bytes(24))));
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->spec.format, c.expected);
        EXPECT_EQ(sound->spec.rate, 22050U);
        EXPECT_EQ(sound->spec.channels, c.channels);
        EXPECT_EQ(sound->pcm, bytes(24));
    }
}

TEST(BundledSound, SkipsOtherChunksWithTheirPaddingAndDropsAPartFrame)
{
    // An odd-length chunk is followed by a pad byte that is not part of the next chunk's id.
    const auto sound = BundledSound::fromWav(
        wave(chunk("LIST", bytes(5)) + format(1, 2, 8000, 16) + chunk("fact", bytes(3)) + chunk("data", bytes(10))));
    ASSERT_TRUE(sound);
    // Two frames of four bytes; the last two bytes are half a frame.
    EXPECT_EQ(sound->pcm, bytes(8));
}

TEST(BundledSound, RefusesWhatItCannotPlayAsItIs)
{
    // Valid on its own, so a case that uses it fails for its other chunks. The stated length
    // 0xFFFFFFF0 checks the bounds arithmetic: added to offset 20, where the LIST body starts, it
    // would wrap in 32 bits to 4, back inside the file.
    const QByteArray pcm16 = format(1, 1, 8000, 16);
    const struct {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"empty", QByteArray()},
        {"not RIFF", "RIFX" + wave(pcm16 + chunk("data", bytes(4))).mid(4)},
        {"no data", wave(pcm16)},
        {"data before its format", wave(chunk("data", bytes(4)) + pcm16)},
        {"compressed", wave(format(2, 1, 8000, 4) + chunk("data", bytes(4)))},
        {"12-bit", wave(format(1, 1, 8000, 12) + chunk("data", bytes(4)))},
        {"no channels", wave(format(1, 0, 8000, 16) + chunk("data", bytes(4)))},
        {"no rate", wave(format(1, 1, 0, 16) + chunk("data", bytes(4)))},
        {"short format", wave(chunk("fmt ", bytes(12)) + chunk("data", bytes(4)))},
        {"less than a frame", wave(format(1, 2, 8000, 16) + chunk("data", bytes(3)))},
        {"data longer than the file", wave(pcm16 + chunk("data", bytes(4), 4000))},
        {"chunk length past the end", wave(chunk("LIST", bytes(2), 0xFFFFFFF0U) + pcm16 + chunk("data", bytes(4)))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(BundledSound::fromWav(c.file));
    }
}

} // namespace
} // namespace zorvi::app
