/*
 * Checks which held modifiers count as extra to a chord: a left modifier in the chord also excuses
 * its right twin, a right one excuses only itself.
 */
#include "Dictation/PressEnterBinding.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using M = Modifier;

TEST(PressEnterBinding, ALeftModifierInTheChordCoversBothSides)
{
    const KeyChord chord {{M::leftAlt}, 14, std::nullopt};
    // Caps Lock is left out of the result although the chord does not name it.
    EXPECT_EQ(PressEnterBinding::extraModifiers({M::rightAlt, M::rightShift, M::capsLock}, chord),
        std::set<M> {M::rightShift});
    EXPECT_EQ(PressEnterBinding::extraModifiers({M::leftAlt, M::leftShift, M::fn}, chord),
        (std::set<M> {M::leftShift, M::fn}));
}

TEST(PressEnterBinding, ARightModifierInTheChordCoversOnlyItself)
{
    const KeyChord chord {{M::rightAlt}, 14, std::nullopt};
    EXPECT_EQ(PressEnterBinding::extraModifiers({M::leftAlt, M::rightAlt}, chord), std::set<M> {M::leftAlt});
    EXPECT_EQ(PressEnterBinding::extraModifiers({M::fn}, KeyChord {{M::fn}, 14, std::nullopt}), std::set<M> {});
}

} // namespace
} // namespace zorvi
