#pragma once

#include <string>

namespace zorvi {

// The text around the cursor of the focused field.
struct TextContext {
    // Before the cursor, or before the selection.
    std::string before {};
    // After the cursor, or after the selection.
    std::string after {};
    // Empty when nothing is selected.
    std::string selection {};

    bool isEmpty() const { return before.empty() && after.empty() && selection.empty(); }

    // Counts scalars only, so that logs never carry what the user wrote.
    std::string description() const;

    bool operator==(const TextContext&) const = default;
};

} // namespace zorvi
