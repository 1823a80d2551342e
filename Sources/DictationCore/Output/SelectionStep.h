#pragma once

#include "Output/SelectionRead.h"

#include <variant>

namespace zorvi {

// Answer with this read.
struct SelectionAnswer {
    SelectionRead read {};
    bool operator==(const SelectionAnswer&) const = default;
};

// Try to obtain the selection through a synthetic copy command.
struct SelectionCopyFallback {
    bool operator==(const SelectionCopyFallback&) const = default;
};

using SelectionStep = std::variant<SelectionAnswer, SelectionCopyFallback>;

} // namespace zorvi
