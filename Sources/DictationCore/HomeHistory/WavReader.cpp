/*
 * Extracts 16-bit PCM from a WAV buffer by walking its chunks from offset 12, just past the RIFF
 * header. A format chunk sets the rate and channels, and the first data chunk after it ends the
 * walk with the samples. Chunks of other kinds are skipped.
 */
#include "HomeHistory/WavReader.h"

#include <algorithm>
#include <cstring>

namespace zorvi::WavReader {

namespace {

// Does no bounds check, so the caller must know that four bytes exist at the offset. Bytes 44 AC
// 00 00 read as 0xAC44, or 44100.
std::uint32_t littleEndian32(const Bytes& data, std::size_t at)
{
    return static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8
        | static_cast<std::uint32_t>(data[at + 2]) << 16 | static_cast<std::uint32_t>(data[at + 3]) << 24;
}

std::uint16_t littleEndian16(const Bytes& data, std::size_t at)
{
    return static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
}

bool tagAt(const Bytes& data, std::size_t at, const char* tag)
{
    return at + 4 <= data.size() && std::memcmp(data.data() + at, tag, 4) == 0;
}

} // namespace

bool looksLikeWav(const Bytes& data)
{
    // Tests the first four bytes only, so a buffer that passes here can still be refused by read.
    return tagAt(data, 0, "RIFF");
}

std::optional<WavPcm> read(const Bytes& data)
{
    if (!tagAt(data, 0, "RIFF") || !tagAt(data, 8, "WAVE"))
        return std::nullopt;
    std::optional<WavPcm> pcm;
    std::size_t at = 12;
    while (at + 8 <= data.size()) {
        const std::size_t size = littleEndian32(data, at + 4);
        const std::size_t body = at + 8;
        // The declared size can exceed what is present, so reads inside the chunk rely on this
        // clamped size.
        const std::size_t available = std::min(size, data.size() - body);
        if (tagAt(data, at, "fmt ")) {
            // Sixteen bytes reach to the end of the bit depth at offset 14, the last field read.
            if (available < 16 || littleEndian16(data, body) != 1 || littleEndian16(data, body + 14) != 16)
                return std::nullopt;
            pcm = WavPcm {};
            pcm->channels = littleEndian16(data, body + 2);
            const std::uint32_t rate = littleEndian32(data, body + 4);
            if (pcm->channels < 1 || pcm->channels > 8 || rate < 1000 || rate > 384000)
                return std::nullopt;
            pcm->sampleRate = static_cast<int>(rate);
        } else if (tagAt(data, at, "data")) {
            if (!pcm)
                return std::nullopt;
            const std::size_t frame = 2 * static_cast<std::size_t>(pcm->channels);
            // With two channels a frame is 4 bytes, so 10 available bytes keep 8. The channel
            // check above keeps the divisor from being zero.
            const std::size_t whole = available - available % frame;
            const auto first = data.begin() + static_cast<std::ptrdiff_t>(body);
            pcm->samples.assign(first, first + static_cast<std::ptrdiff_t>(whole));
            return pcm;
        }
        // Chunks are padded to an even size; a size past the end ends the walk.
        if (size > data.size())
            return std::nullopt;
        // A chunk of size 5 takes 6 bytes after its 8-byte header.
        at = body + size + (size % 2);
    }
    return std::nullopt;
}

} // namespace zorvi::WavReader
