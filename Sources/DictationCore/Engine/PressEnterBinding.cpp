/*
 * Finds the modifiers held beyond a chord: extraModifiers copies the held set and erases what the
 * chord accounts for, asking rightTwin for the right-hand key that a left-hand one also covers.
 */
#include "Engine/PressEnterBinding.h"

#include <optional>

namespace zorvi::PressEnterBinding {

namespace {

std::optional<Modifier> rightTwin(Modifier modifier)
{
    switch (modifier) {
    case Modifier::leftControl:
        return Modifier::rightControl;
    case Modifier::leftOption:
        return Modifier::rightOption;
    case Modifier::leftCommand:
        return Modifier::rightCommand;
    case Modifier::leftShift:
        return Modifier::rightShift;
    default:
        return std::nullopt;
    }
}

} // namespace

std::set<Modifier> extraModifiers(const std::set<Modifier>& held, const KeyChord& chord)
{
    std::set<Modifier> extra = held;
    extra.erase(Modifier::capsLock);
    for (Modifier modifier : chord.modifiers) {
        extra.erase(modifier);
        // With left Shift in the chord, and right Shift and left Option held, just left Option
        // remains. A right-side modifier has no twin here and so covers itself alone.
        if (const auto twin = rightTwin(modifier))
            extra.erase(*twin);
    }
    return extra;
}

} // namespace zorvi::PressEnterBinding
