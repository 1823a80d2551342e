/*
 * Answers questions about modifiers from one table, and decides whether held modifiers satisfy a
 * chord. The table is indexed by the enum's value, so both must keep the same order. The side
 * rules rest on two of its columns: a left-hand entry in a chord accepts either key of the pair, a
 * right-hand one just its own.
 */
#include "Shortcuts/Modifier.h"

#include "Shortcuts/KeyCode.h"

#include <algorithm>

namespace zorvi::Modifiers {

namespace {

struct Facts {
    int keyCode;
    std::optional<Modifier> otherSide;
    bool leftHand;
    std::string_view symbol;
};

// In declaration order of Modifier.
constexpr auto facts = std::to_array<Facts>({
    {KeyCode::leftCtrl, Modifier::rightControl, true, "Ctrl"},
    {KeyCode::rightCtrl, Modifier::leftControl, false, "Ctrl"},
    {KeyCode::leftAlt, Modifier::rightAlt, true, "Alt"},
    {KeyCode::rightAlt, Modifier::leftAlt, false, "Alt"},
    {KeyCode::leftMeta, Modifier::rightSuper, true, "Super"},
    {KeyCode::rightMeta, Modifier::leftSuper, false, "Super"},
    {KeyCode::leftShift, Modifier::rightShift, true, "Shift"},
    {KeyCode::rightShift, Modifier::leftShift, false, "Shift"},
    {KeyCode::fn, std::nullopt, false, "fn"},
    {KeyCode::capsLock, std::nullopt, false, "caps lock"},
});

// A new enum case needs its row at the same position, or the facts of other modifiers shift and
// the last index runs past the table.
const Facts& factsOf(Modifier modifier)
{
    return facts[static_cast<std::size_t>(modifier)];
}

} // namespace

int keyCode(Modifier modifier)
{
    return factsOf(modifier).keyCode;
}

std::optional<Modifier> fromKeyCode(int keyCode)
{
    for (Modifier modifier : rawCases<Modifier>()) {
        if (factsOf(modifier).keyCode == keyCode)
            return modifier;
    }
    return std::nullopt;
}

std::optional<Modifier> otherSide(Modifier modifier)
{
    return factsOf(modifier).otherSide;
}

bool isLeftHand(Modifier modifier)
{
    return factsOf(modifier).leftHand;
}

bool countsAsModifier(Modifier modifier)
{
    return modifier != Modifier::capsLock;
}

std::string_view symbol(Modifier modifier)
{
    return factsOf(modifier).symbol;
}

bool isRightHand(Modifier modifier)
{
    // Testing for the other side is needed because fn and caps lock are not left-hand either, yet
    // belong to no side.
    return factsOf(modifier).otherSide && !factsOf(modifier).leftHand;
}

std::string cap(Modifier modifier)
{
    std::string text(symbol(modifier));
    return isRightHand(modifier) ? text + " Right" : text;
}

bool covers(const std::set<Modifier>& chord, const std::set<Modifier>& held, Extras extras)
{
    // Dereferencing the other side relies on the table giving one to each left-hand row. An empty
    // chord passes this step.
    const bool satisfied = std::all_of(chord.begin(), chord.end(), [&](Modifier wanted) {
        return held.contains(wanted) || (isLeftHand(wanted) && held.contains(*otherSide(wanted)));
    });
    if (!satisfied)
        return false;
    if (extras == Extras::allowed)
        return true;
    // Looks from the held keys back to the chord. For a chord of left Alt, a held right Alt is
    // accounted for through its twin. For a chord of right Alt with both Alts held, left Alt is an
    // extra, since its twin is not left-hand, and the chord is refused.
    return std::all_of(held.begin(), held.end(), [&](Modifier down) {
        if (chord.contains(down))
            return true;
        const std::optional<Modifier> twin = otherSide(down);
        return twin && isLeftHand(*twin) && chord.contains(*twin);
    });
}

} // namespace zorvi::Modifiers
