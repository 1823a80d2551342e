#pragma once

#include "Styles/StyleId.h"
#include "Support/Json.h"

#include <optional>

namespace zorvi {

// A writing style plus whether the text is to be written as an e-mail.
struct StyleChoice {
    StyleId style {StyleId::asSpoken};
    bool email {false};

    static const StyleChoice asSpoken;

    bool isDefault() const { return style == StyleId::asSpoken && !email; }

    // {"style": raw value, "email": Boolean}, in that order; both keys always written.
    OrderedJson toJson() const;
    // Lenient inside the object: an unknown or missing style reads as asSpoken and
    // a missing or non-Boolean "email" as false. Only a non-object gives nothing.
    static std::optional<StyleChoice> fromJson(const Json& value);

    bool operator==(const StyleChoice&) const = default;
};

inline const StyleChoice StyleChoice::asSpoken {StyleId::asSpoken, false};

} // namespace zorvi
