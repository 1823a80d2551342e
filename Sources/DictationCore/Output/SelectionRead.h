#pragma once

#include "Output/Selection.h"

#include <variant>

namespace zorvi {

struct SelectedText {
    Selection selection {};
    bool operator==(const SelectedText&) const = default;
};

// Nothing usable is selected.
struct NoSelection {
    bool operator==(const NoSelection&) const = default;
};

// A password field, or secure keyboard entry is on.
struct SecureSelection {
    bool operator==(const SecureSelection&) const = default;
};

using SelectionRead = std::variant<SelectedText, NoSelection, SecureSelection>;

} // namespace zorvi
