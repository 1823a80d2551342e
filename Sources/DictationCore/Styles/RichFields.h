#pragma once

#include <optional>
#include <string>

namespace zorvi {

// A snippet's content as it is saved: the plain form always, the markdown
// only when there is formatting.
struct RichFields {
    std::string text;
    std::optional<std::string> rich;

    bool operator==(const RichFields&) const = default;
};

} // namespace zorvi
