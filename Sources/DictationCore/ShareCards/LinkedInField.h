#pragma once

#include <string>

namespace zorvi {

// One row of the certificate that the user can copy by hand.
struct LinkedInField {
    enum class FieldLabel { name, organization, issued, url };

    FieldLabel label {FieldLabel::name};
    std::string value;

    bool operator==(const LinkedInField&) const = default;
};

} // namespace zorvi
