/*
 * Feeds raw bytes to the WAV reader and discards whatever it returns.
 */
#include "HomeHistory/WavReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const zorvi::Bytes wav(data, data + size);
    static_cast<void>(zorvi::WavReader::read(wav));
    return 0;
}
