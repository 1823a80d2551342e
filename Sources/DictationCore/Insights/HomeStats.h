#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvi {

// Figures of the home page, computed from the lines of the metrics log.
struct HomeStats {
    // Words of every delivered dictation (inserted or copied, written by the
    // app); lines that do not read as such count nothing.
    static std::int64_t totalWords(const std::vector<std::string>& jsonLines);
};

} // namespace zorvi
