#include "Insights/HomeStats.h"
#include "Metrics/MetricsLog.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto lines = zorvi::MetricsLog::decodeLines(std::string_view(reinterpret_cast<const char*>(data), size));
    zorvi::HomeStats::totalWords(lines);
    return 0;
}
