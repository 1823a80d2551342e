#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace zorvi {

// A text field under the keyboard focus. Reading its selection may be slow, so
// the read is deferred and made at most once, by the selection policy.
struct FocusedTextField {
    bool isSecure {false};
    std::function<std::optional<std::string>()> selectedText;
};

struct NoFocusedElement { };

using FocusedField = std::variant<FocusedTextField, NoFocusedElement>;

} // namespace zorvi
