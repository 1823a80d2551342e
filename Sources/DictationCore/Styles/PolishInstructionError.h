#pragma once

namespace zorvi {

// Why a polish instruction cannot be saved.
enum class PolishInstructionError {
    // Over 50 words or over 400 UTF-16 units once trimmed.
    tooLong,
};

} // namespace zorvi
