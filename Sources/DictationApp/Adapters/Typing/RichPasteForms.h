#pragma once

#include <string>

namespace zorvi {

// The formatted forms of a text that a rich paste offers beside the plain one.
struct RichPasteForms {
    std::string rtf {};
    // A whole HTML document.
    std::string htmlDocument {};

    bool operator==(const RichPasteForms&) const = default;
};

} // namespace zorvi
