#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// Modifier keys, in their declaration order; the raw value is the case name.
enum class Modifier {
    leftControl,
    rightControl,
    leftOption,
    rightOption,
    leftCommand,
    rightCommand,
    leftShift,
    rightShift,
    fn,
    capsLock,
};

template <>
inline constexpr auto rawTable<Modifier> = std::to_array<RawPair<Modifier>>({
    {Modifier::leftControl, "leftControl"},
    {Modifier::rightControl, "rightControl"},
    {Modifier::leftOption, "leftOption"},
    {Modifier::rightOption, "rightOption"},
    {Modifier::leftCommand, "leftCommand"},
    {Modifier::rightCommand, "rightCommand"},
    {Modifier::leftShift, "leftShift"},
    {Modifier::rightShift, "rightShift"},
    {Modifier::fn, "fn"},
    {Modifier::capsLock, "capsLock"},
});

} // namespace zorvi
