/*
 * Checks which custom shortcuts survive when the profile's transforms change. Two helpers build a
 * shortcut set and a profile from id lists, and ProfileShortcuts::pruned compares them. It returns
 * the smaller set, or nullopt when there is nothing to store.
 */
#include "Profile/ProfileShortcuts.h"
#include "Profile/ProfileView.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

ShortcutSet withCustom(std::initializer_list<std::string> ids)
{
    ShortcutSet set = ShortcutSet::defaults();
    // Keys follow list order, so {"a", "b"} gives a key 2 and b key 3. The expected set below
    // therefore erases "a" from the same list, as withCustom({"b"}) would give b key 2.
    int key = 2;
    for (const std::string& id : ids)
        set.custom[id] = KeyChord {{Modifier::rightShift}, key++, std::nullopt};
    return set;
}

ProfileView profileWith(std::initializer_list<std::string> ids)
{
    ProfileView profile;
    for (const std::string& id : ids) {
        CustomTransform transform;
        transform.id = id;
        profile.transforms.push_back(transform);
    }
    return profile;
}

TEST(ProfileShortcuts, TransformsGoneFromTheProfileLoseTheirShortcut)
{
    ShortcutSet expected = withCustom({"a", "b"});
    expected.custom.erase("a");
    EXPECT_EQ(ProfileShortcuts::pruned(withCustom({"a", "b"}), profileWith({"b", "c"})), expected);
    EXPECT_EQ(ProfileShortcuts::pruned(withCustom({"a"}), profileWith({"a"})), std::nullopt) << "nothing to change";
}

TEST(ProfileShortcuts, AnIncompleteTransformListPrunesNothing)
{
    ProfileView profile = profileWith({"b"});
    profile.transformsIncomplete = true;
    EXPECT_EQ(ProfileShortcuts::pruned(withCustom({"a", "b"}), profile), std::nullopt);
    // Even an empty list keeps "a" while the incomplete mark is set.
    profile.transforms.clear();
    EXPECT_EQ(ProfileShortcuts::pruned(withCustom({"a"}), profile), std::nullopt);
}

} // namespace
} // namespace zorvi
