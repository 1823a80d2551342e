#include "Dictation/PressEnterBinding.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using M = Modifier;

TEST(PressEnterBinding, ALeftModifierInTheChordCoversBothSides)
{
    const KeyChord chord {{M::leftOption}, 14, std::nullopt};
    EXPECT_EQ(PressEnterBinding::extraModifiers({M::rightOption, M::rightShift, M::capsLock}, chord),
        std::set<M> {M::rightShift});
    EXPECT_EQ(PressEnterBinding::extraModifiers({M::leftOption, M::leftShift, M::fn}, chord),
        (std::set<M> {M::leftShift, M::fn}));
}

TEST(PressEnterBinding, ARightModifierInTheChordCoversOnlyItself)
{
    const KeyChord chord {{M::rightOption}, 14, std::nullopt};
    EXPECT_EQ(PressEnterBinding::extraModifiers({M::leftOption, M::rightOption}, chord), std::set<M> {M::leftOption});
    EXPECT_EQ(PressEnterBinding::extraModifiers({M::fn}, KeyChord {{M::fn}, 14, std::nullopt}), std::set<M> {});
}

} // namespace
} // namespace zorvi
