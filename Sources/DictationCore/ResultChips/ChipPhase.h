#pragma once

#include "ResultChips/ResultChip.h"

#include <optional>

namespace zorvi {

// The phase of the result chips on the indicator.
class ChipPhase {
public:
    enum class Kind {
        // A chip's text is being produced.
        rewriting,
        // The chips wait for a choice.
        ready,
        // A style was applied.
        switched,
    };

    static ChipPhase rewriting(ResultChip chip) { return ChipPhase {Kind::rewriting, std::move(chip)}; }
    static ChipPhase ready() { return ChipPhase {Kind::ready, std::nullopt}; }
    static ChipPhase switched() { return ChipPhase {Kind::switched, std::nullopt}; }

    Kind kind() const { return m_kind; }
    // The chip being produced while rewriting.
    const std::optional<ResultChip>& chip() const { return m_chip; }

    bool operator==(const ChipPhase&) const = default;

private:
    ChipPhase(Kind kind, std::optional<ResultChip> chip)
        : m_kind(kind)
        , m_chip(std::move(chip))
    { }

    Kind m_kind;
    std::optional<ResultChip> m_chip;
};

} // namespace zorvi
