/*
 * Lists the rows of the editable ranking: ranked names first in their order, then the physical
 * devices that have no row yet, in list order. A ranked name without a listed device still gets a
 * row, so the user can reorder or remove it while it is disconnected.
 */
#include "Audio/MicRankingRow.h"

#include "Audio/MicSettings.h"

#include <algorithm>

namespace zorvi {

std::vector<MicRankingRow> MicRankingRow::rows(const std::vector<MicDevice>& devices, const MicSettings& settings)
{
    std::vector<MicDevice> physical;
    std::copy_if(devices.begin(), devices.end(), std::back_inserter(physical),
        [](const MicDevice& device) { return !device.isVirtual(); });
    const auto listed = [&](const std::string& name) {
        return std::find_if(
            physical.begin(), physical.end(), [&](const MicDevice& device) { return device.name == name; });
    };
    const auto hasRow = [](const std::vector<MicRankingRow>& rows, const std::string& name) {
        return std::any_of(rows.begin(), rows.end(), [&](const MicRankingRow& row) { return row.name == name; });
    };

    std::vector<MicRankingRow> rows;
    for (const std::string& name : settings.ranking.order) {
        if (MicRanking::isVirtual(name))
            continue;
        // The first physical device of this name supplies the reason when several share it.
        const auto device = listed(name);
        if (device == physical.end())
            rows.push_back({name, false, std::nullopt});
        else
            rows.push_back({name, true, device->unusable});
    }
    for (const MicDevice& device : physical) {
        // Checking the rows built so far skips ranked names and also gives devices with the same
        // name a single row.
        if (!hasRow(rows, device.name))
            rows.push_back({device.name, true, device.unusable});
    }
    return rows;
}

} // namespace zorvi
