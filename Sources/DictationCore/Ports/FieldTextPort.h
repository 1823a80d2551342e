#pragma once

#include <optional>
#include <string>

namespace zorvi {

// The whole text of the focused field.
class FieldTextPort {
public:
    virtual ~FieldTextPort() = default;

    // Nothing when no readable field has the focus; a password field is never read.
    virtual std::optional<std::string> readField() = 0;
};

} // namespace zorvi
