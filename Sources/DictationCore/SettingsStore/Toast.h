#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// A short message of the windows, cleared a few seconds after it was shown
// unless a newer one replaced it.
struct Toast {
    // A fresh identity for every toast.
    std::string id;
    std::string text;
    // Offered as the toast's "Undo" button when present.
    std::function<void()> undo;
    bool check {false};
    std::optional<std::string> hint;
    // Key-cap labels.
    std::vector<std::string> keys;
};

} // namespace zorvi
