#pragma once

#include "Ports/ReplaceOutcome.h"

#include <string>

namespace zorvi {

// Replaces the text the engine inserted last.
class ReplacerPort {
public:
    virtual ~ReplacerPort() = default;

    virtual void remember(const std::string& inserted) = 0;
    virtual ReplaceOutcome replaceLast(const std::string& with) = 0;
    virtual void forget() = 0;
};

} // namespace zorvi
