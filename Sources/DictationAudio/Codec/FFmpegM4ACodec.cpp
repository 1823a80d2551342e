/*
 * Forwards both conversions to M4AFileWriter and AACAudioDecoder and keeps no state between calls;
 * writing leaves the PCM layout at PcmFormat's default.
 */
#include "FFmpegM4ACodec.h"

#include "AACAudioDecoder.h"
#include "M4AFileWriter.h"

namespace zorvi {

std::error_code FFmpegM4ACodec::writeM4A(const std::filesystem::path& file, std::span<const std::uint8_t> pcm16kMono,
    std::chrono::steady_clock::time_point deadline)
{
    return M4AFileWriter::write(file, pcm16kMono, deadline);
}

std::optional<Bytes> FFmpegM4ACodec::pcm16kMono(const Bytes& m4a, const Diagnostics& log)
{
    return AACAudioDecoder::pcm16kMono(m4a, log);
}

} // namespace zorvi
