#pragma once

#include "Output/SelectionRead.h"
#include "Ports/ReplaceOutcome.h"

#include <string>

namespace zorvi {

// The focused field's selection.
class SelectionPort {
public:
    virtual ~SelectionPort() = default;

    // Implementations decide with SelectionPolicy.
    virtual SelectionRead read() = 0;
    // Replaces the selection read last; `copied` when it could only copy the new text.
    virtual ReplaceOutcome replace(const std::string& with) = 0;
};

} // namespace zorvi
