/*
 * Decodes arbitrary bytes as an m4a recording and drops the result, so only a fault ends the run.
 */
#include "AACAudioDecoder.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Initialised once per process, so FFmpeg's log is quiet before the first decode.
    static const zorvi::Diagnostics silent = [] {
        av_log_set_level(AV_LOG_QUIET);
        return zorvi::Diagnostics::silent();
    }();
    const zorvi::Bytes m4a(data, data + size);
    static_cast<void>(zorvi::AACAudioDecoder::pcm16kMono(m4a, silent));
    return 0;
}
