#include "Insights/HomeStats.h"
#include "Metrics/MetricsLog.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The metrics log is read back from disk: whatever its lines hold, each one
// counts between none and a bounded number of words, so no sum can overflow.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto lines = zorvi::MetricsLog::decodeLines(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::int64_t words = zorvi::HomeStats::totalWords(lines);
    constexpr std::int64_t mostPerLine = 1'000'000;
    if (words < 0 || words > mostPerLine * static_cast<std::int64_t>(lines.size()))
        __builtin_trap();
    for (const auto& line : lines) {
        if (zorvi::HomeStats::totalWords({line}) > mostPerLine)
            __builtin_trap();
    }
    return 0;
}
