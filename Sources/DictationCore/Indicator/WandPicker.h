#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorvi {

// The rows of the picker of the transform applied after each dictation: a
// first row for none, then one per transform.
struct WandPicker {
    struct Row {
        // None for the row that means no automatic transform.
        std::optional<std::string> id;
        std::optional<std::string> name;
        bool selected {false};
        bool operator==(const Row&) const = default;
    };

    // Transforms as (id, name); a selected id that is not listed counts as none.
    WandPicker(
        const std::vector<std::pair<std::string, std::string>>& transforms, const std::optional<std::string>& selected);

    std::vector<Row> rows;

    bool operator==(const WandPicker&) const = default;
};

} // namespace zorvi
