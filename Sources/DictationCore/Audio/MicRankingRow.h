#pragma once

#include "Audio/MicDevice.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

struct MicSettings;

// One line of the editable ranking list: a ranked name, connected or not, or a
// connected physical microphone not ranked yet.
struct MicRankingRow {
    std::string name;
    // A physical device of this name is listed now.
    bool connected {false};
    // The listed device's reason; none when usable or not connected.
    std::optional<MicUnusable> reason {};

    static std::vector<MicRankingRow> rows(const std::vector<MicDevice>& devices, const MicSettings& settings);

    bool operator==(const MicRankingRow&) const = default;
};

} // namespace zorvi
