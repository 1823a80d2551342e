#pragma once

#include "ViewChanges/ViewChanges.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// One transform applied to delivered text, as the View Changes window offers it.
struct TransformChange {
    std::string before;
    std::string after;
    // The transform's identifier.
    std::string transform;
    // The text that was put into the field.
    std::string applied;
    bool fromLastDictation {false};
    // Snippet texts the transform had to keep.
    std::vector<std::string> protectedWords;
    // The history entry of the dictation.
    std::optional<std::string> entryId;

    // The comparison the View Changes window shows: before against after.
    ViewChanges view() const
    {
        return ViewChanges(before, after, ViewChanges::Origin {ViewChanges::Origin::Transform {transform}}, {});
    }

    bool operator==(const TransformChange&) const = default;
};

} // namespace zorvi
