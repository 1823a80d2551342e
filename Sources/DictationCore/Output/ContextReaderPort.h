#pragma once

#include "Output/ContextField.h"

#include <optional>

namespace zorvi {

// Gives the focused field of whatever application is in front; called on the
// context queue, never on the main thread.
class ContextReaderPort {
public:
    virtual ~ContextReaderPort() = default;
    virtual std::optional<ContextField> focusedField() = 0;
};

} // namespace zorvi
