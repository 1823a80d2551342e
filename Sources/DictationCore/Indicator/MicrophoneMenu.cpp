/*
 * Flattens the picker's microphone groups into one list of menu rows, keeping the order within
 * each group.
 */
#include "Indicator/MicrophoneMenu.h"

#include "Audio/MicPickerOptions.h"

namespace zorvi::MicrophoneMenu {

std::vector<MicMenuRow> rows(const MicPickerOptions& options)
{
    // The list starts with the auto-detect row, so it is never empty, even with no microphones.
    std::vector<MicMenuRow> result {{MicMenuRow::AutoDetect {options.autoDetectSelected}}};
    const auto add = [&](const std::vector<MicPickerRow>& mics) {
        for (const MicPickerRow& mic : mics)
            result.push_back({MicMenuRow::Mic {mic.name, mic.selected, mic.enabled()}});
    };
    add(options.physical);
    if (!options.other.empty()) {
        result.push_back({MicMenuRow::Separator {}});
        add(options.other);
    }
    return result;
}

} // namespace zorvi::MicrophoneMenu
