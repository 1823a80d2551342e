#pragma once

#include "ProfileImport/ImportRowStatus.h"
#include "ProfileImport/ImportTarget.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorvi {

// One row of an import file as the preview shows it.
struct ImportRow {
    // The row's place among the rows read, from 1; skipped blank lines do not count.
    std::int64_t number {0};
    // The word, the misheard side of a correction, or the snippet's cue; trimmed.
    std::string first;
    // The correction, or the snippet's text exactly as in the file.
    std::optional<std::string> second;
    // None exactly when the row is invalid.
    std::optional<ImportTarget> target;
    ImportRowStatus status {ImportRowStatus::invalid};

    bool operator==(const ImportRow&) const = default;
};

} // namespace zorvi
