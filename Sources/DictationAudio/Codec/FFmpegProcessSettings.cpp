#include "FFmpegProcessSettings.h"

extern "C" {
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <cstddef>

namespace zorvi::FFmpegProcessSettings {

namespace {

// A damaged file can make the MPEG-4 reader ask for (and zero) gigabytes for
// its tables; a real recording's decode never needs a single block near this.
constexpr std::size_t largestAllocation = 64 << 20;

} // namespace

void apply()
{
    [[maybe_unused]] static const bool applied = [] {
        av_max_alloc(largestAllocation);
        // Below errors FFmpeg tells of its own work, a line for every recording
        // written; what failed is said by the encoder and the decoder themselves.
        // A program that made it quieter still keeps its choice.
        if (av_log_get_level() > AV_LOG_ERROR)
            av_log_set_level(AV_LOG_ERROR);
        return true;
    }();
}

} // namespace zorvi::FFmpegProcessSettings
