/*
 * Checks which automatic transform is in effect for a stored choice, once against a loaded list of
 * custom transforms and once against cached ids. A custom choice counts in both only while its id
 * is known.
 */
#include "Styles/AutoApplyChoice.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(AutoApplyChoice, TheLoadedProfileDecidesAndADeletedCustomTransformIsOff)
{
    CustomTransform shorter;
    shorter.id = "abc";
    EXPECT_EQ(AutoApplyChoice::current(std::string("polish"), {}), "polish");
    // The part after "custom:" is compared with the id, so "abc" matches here and "gone" in the
    // next check does not.
    EXPECT_EQ(AutoApplyChoice::current(std::string("custom:abc"), {shorter}), "custom:abc");
    EXPECT_EQ(AutoApplyChoice::current(std::string("custom:gone"), {shorter}), std::nullopt);
    EXPECT_EQ(AutoApplyChoice::current(std::nullopt, {shorter}), std::nullopt);
}

// With no profile loaded, the choice comes from the settings cache.
TEST(AutoApplyChoice, BeforeTheProfileLoadsTheCachedSettingAndIdsDecide)
{
    EXPECT_EQ(AutoApplyChoice::offline(std::string("custom:abc"), {"abc"}), "custom:abc");
    EXPECT_EQ(AutoApplyChoice::offline(std::string("custom:abc"), {}), std::nullopt);
    EXPECT_EQ(AutoApplyChoice::offline(std::string("fusha"), {}), "fusha");
    EXPECT_EQ(AutoApplyChoice::offline(std::nullopt, {"abc"}), std::nullopt);
}

} // namespace
} // namespace zorvi
