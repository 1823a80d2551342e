/*
 * Works out which held modifiers go beyond a chord by erasing from a copy of the held set.
 */
#include "Dictation/PressEnterBinding.h"

namespace zorvi::PressEnterBinding {

std::set<Modifier> extraModifiers(const std::set<Modifier>& held, const KeyChord& chord)
{
    std::set<Modifier> extra = held;
    extra.erase(Modifier::capsLock);
    for (Modifier modifier : chord.modifiers) {
        extra.erase(modifier);
        // A right-side modifier in the chord does not cover its left twin, which stays in the
        // result if held.
        if (Modifiers::isLeftHand(modifier))
            extra.erase(*Modifiers::otherSide(modifier));
    }
    return extra;
}

} // namespace zorvi::PressEnterBinding
