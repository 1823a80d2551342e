/*
 * Turns the bytes of a WAV file into a sample specification and the PCM bytes that go with it. The
 * chunks are walked in file order: the format chunk fills the specification, and the first data
 * chunk after it ends the walk with a result. A chunk that claims more bytes than remain, or a
 * format not handled here, gives nullopt.
 */
#include "Platform/Audio/BundledSound.h"

#include <algorithm>
#include <cstdint>

namespace zorvi::app {

namespace {

// Goes from the last byte down, so the bytes 44 AC give 0xAC44, which is 44100. The caller must
// make sure that all width bytes lie inside the array.
std::uint32_t littleEndian(const QByteArray& bytes, qsizetype at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

constexpr std::uint16_t integerPcm = 1;
constexpr std::uint16_t floatPcm = 3;
constexpr std::uint16_t extensible = 0xFFFE;

std::optional<pa_sample_format_t> sampleFormat(std::uint16_t tag, std::uint16_t bits)
{
    if (tag == integerPcm) {
        switch (bits) {
        case 8:
            return PA_SAMPLE_U8;
        case 16:
            return PA_SAMPLE_S16LE;
        case 24:
            return PA_SAMPLE_S24LE;
        case 32:
            return PA_SAMPLE_S32LE;
        default:
            return std::nullopt;
        }
    }
    if (tag == floatPcm && bits == 32)
        return PA_SAMPLE_FLOAT32LE;
    return std::nullopt;
}

} // namespace

std::optional<BundledSound> BundledSound::fromWav(const QByteArray& file)
{
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<pa_sample_spec> spec;
    qsizetype at = 12;
    while (at + 8 <= file.size()) {
        const QByteArray id = file.mid(at, 4);
        const qsizetype length = littleEndian(file, at + 4, 4);
        const qsizetype body = at + 8;
        if (length > file.size() - body)
            return std::nullopt;
        if (id == "fmt ") {
            // The fields read below end at byte 16, the bits per sample being bytes 14 and 15.
            if (length < 16)
                return std::nullopt;
            std::uint16_t tag = littleEndian(file, body, 2);
            const std::uint16_t bits = littleEndian(file, body + 14, 2);
            // An extensible header names the plain format in its sub-format's first two bytes.
            if (tag == extensible && length >= 26)
                tag = littleEndian(file, body + 24, 2);
            // An extensible tag whose chunk was too short to name a plain format matches nothing
            // here and is refused.
            const auto format = sampleFormat(tag, bits);
            if (!format)
                return std::nullopt;
            // The channel count is capped before it is narrowed: 258 would otherwise wrap to 2 and
            // pass the check below, while 255 is above the server's limit.
            pa_sample_spec read {*format, littleEndian(file, body + 4, 4),
                static_cast<std::uint8_t>(std::min<std::uint32_t>(littleEndian(file, body + 2, 2), 255))};
            if (!pa_sample_spec_valid(&read))
                return std::nullopt;
            spec = read;
        } else if (id == "data") {
            if (!spec)
                return std::nullopt;
            const qsizetype frame = static_cast<qsizetype>(pa_frame_size(&*spec));
            // Cuts a trailing partial frame: with 16-bit stereo a frame is 4 bytes, so 1002 bytes
            // become 1000.
            const qsizetype whole = length - length % frame;
            if (whole == 0)
                return std::nullopt;
            return BundledSound {*spec, file.mid(body, whole)};
        }
        // Chunks are padded to an even length.
        at = body + length + (length % 2);
    }
    return std::nullopt;
}

} // namespace zorvi::app
