/*
 * Checks that the word for the right side, in the chosen language, is given only for a list of
 * exactly one cap whose text matches a right-hand modifier; the other lists, the empty one
 * included, give an empty string.
 */
#include "ShortcutDisplay/KeyCapName.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(KeyCapNameTest, OnlyALoneRightHandModifierIsNamed)
{
    using Caps = std::vector<std::string>;
    EXPECT_EQ(KeyCapName::name(Caps {"Alt Right"}, Lang::en), "right");
    EXPECT_EQ(KeyCapName::name(Caps {"Ctrl Right"}, Lang::ar), "يمين");
    EXPECT_EQ(KeyCapName::name(Caps {"Alt"}, Lang::en), "") << "either side";
    EXPECT_EQ(KeyCapName::name(Caps {"F8"}, Lang::en), "");
    EXPECT_EQ(KeyCapName::name(Caps {"Ctrl", "Alt Right"}, Lang::en), "") << "two keys";
    EXPECT_EQ(KeyCapName::name(Caps {}, Lang::en), "");
    EXPECT_EQ(KeyCapName::name(Caps {"alt right"}, Lang::en), "") << "exact text only";
}

} // namespace
} // namespace zorvi
