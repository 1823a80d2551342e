#pragma once

#include "Styles/StyleId.h"

#include <optional>
#include <string>

namespace zorvi {

// What the service did about the user's style for one result.
struct StyleResult {
    StyleId style {StyleId::asSpoken};
    // The cleaned text before the style rewrite.
    std::optional<std::string> asSpoken {};
    // The verdict of the service's guard on the rewrite, when it gave one.
    std::optional<bool> guardOk {};
    bool styleFailed {false};
    // The text was formatted as an e-mail.
    bool email {false};

    // As spoken, nothing else.
    static const StyleResult plain;

    bool operator==(const StyleResult&) const = default;
};

inline const StyleResult StyleResult::plain {};

} // namespace zorvi
