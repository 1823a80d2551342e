#include "WavFile.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

namespace zorvi::WavFile {

namespace {

constexpr std::uint32_t sampleRate = 16000;

void appendLittleEndian(Bytes& bytes, std::uint32_t value, int size)
{
    for (int index = 0; index < size; ++index)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * index)));
}

// Byte by byte: GCC 12 at -O2 takes the inlined range insert into the
// reserved buffer for an overflow (-Wstringop-overflow) and fails a Release build.
void appendText(Bytes& bytes, std::string_view text)
{
    for (const char character : text)
        bytes.push_back(static_cast<std::uint8_t>(character));
}

} // namespace

Bytes fromPcm16kMono(const Bytes& pcm16kMono)
{
    // Past 4 GiB the sizes cannot be written: they stop at the largest value,
    // which readers take as "up to the end of the file". Recordings are far shorter.
    const auto dataSize = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(pcm16kMono.size(), std::numeric_limits<std::uint32_t>::max() - 36));
    Bytes file;
    file.reserve(44 + pcm16kMono.size());
    appendText(file, "RIFF");
    appendLittleEndian(file, 36 + dataSize, 4);
    appendText(file, "WAVEfmt ");
    appendLittleEndian(file, 16, 4); // format chunk size
    appendLittleEndian(file, 1, 2); // PCM
    appendLittleEndian(file, 1, 2); // channels
    appendLittleEndian(file, sampleRate, 4);
    appendLittleEndian(file, sampleRate * 2, 4); // bytes per second
    appendLittleEndian(file, 2, 2); // block align
    appendLittleEndian(file, 16, 2); // bits per sample
    appendText(file, "data");
    appendLittleEndian(file, dataSize, 4);
    file.insert(file.end(), pcm16kMono.begin(), pcm16kMono.end());
    return file;
}

} // namespace zorvi::WavFile
