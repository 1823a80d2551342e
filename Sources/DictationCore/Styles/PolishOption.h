#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// The switches of the polish transform; the raw value is the option's JSON key.
enum class PolishOption { concise, clarify, readable, structure, keepVoice, mainIdea, strengthen };

template <>
inline constexpr auto rawTable<PolishOption> = std::to_array<RawPair<PolishOption>>({
    {PolishOption::concise, "concise"},
    {PolishOption::clarify, "clarify"},
    {PolishOption::readable, "readable"},
    {PolishOption::structure, "structure"},
    {PolishOption::keepVoice, "keepVoice"},
    {PolishOption::mainIdea, "mainIdea"},
    {PolishOption::strengthen, "strengthen"},
});

} // namespace zorvi
