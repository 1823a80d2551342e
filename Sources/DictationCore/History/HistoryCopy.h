#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

struct ShortcutSet;

// The toast shown after a transcript was copied.
struct HistoryToast {
    std::string title {};
    // The whole hint line.
    std::optional<std::string> hint {};
    // The key caps of the paste-last shortcut.
    std::vector<std::string> keys {};
    // The hint's words without the keys.
    std::optional<std::string> hintLead {};

    bool operator==(const HistoryToast&) const = default;
};

namespace HistoryCopy {

// Copying the newest transcript also reminds the user of the paste-last shortcut, when there is one.
HistoryToast copiedToast(bool newest, const ShortcutSet& shortcuts, bool arabic);

} // namespace HistoryCopy

} // namespace zorvi
