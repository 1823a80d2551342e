/*
 * Checks how the service environment is chosen, which environments share a sign-in, and the
 * addresses and client ids that belong to each. A stored choice wins over the build's default only
 * if it is an exact raw name. Staging and local share one sign-in base, which fits the sharing
 * rule tested here, while production stands apart.
 */
#include "Service/ApiEnvironment.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(ApiEnvironmentTests, ChosenFallsBackToTheBuildDefaultUnlessTheStoredValueMatchesExactly)
{
    struct Case {
        std::optional<std::string> stored;
        ApiEnvironment buildDefault;
        ApiEnvironment expected;
    };
    // Case and spaces count: "Local" and "production " match no name, so the build default is
    // used, just as for an empty or absent value.
    const Case cases[] = {
        {std::nullopt, ApiEnvironment::staging, ApiEnvironment::staging},
        {"local", ApiEnvironment::production, ApiEnvironment::local},
        {"Local", ApiEnvironment::staging, ApiEnvironment::staging},
        {"", ApiEnvironment::staging, ApiEnvironment::staging},
        {"production ", ApiEnvironment::local, ApiEnvironment::local},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chosenEnvironment(c.stored, c.buildDefault), c.expected) << c.stored.value_or("<none>");
}

TEST(ApiEnvironmentTests, OnlyEnvironmentsOnTheSameProviderInstanceShareASignIn)
{
    EXPECT_FALSE(sharesSignIn(ApiEnvironment::production, ApiEnvironment::staging));
    EXPECT_FALSE(sharesSignIn(ApiEnvironment::local, ApiEnvironment::production));
    // Asked in both directions, because the rule must not depend on the order of the arguments.
    EXPECT_TRUE(sharesSignIn(ApiEnvironment::staging, ApiEnvironment::local));
    EXPECT_TRUE(sharesSignIn(ApiEnvironment::local, ApiEnvironment::staging));
    for (auto env : {ApiEnvironment::production, ApiEnvironment::staging, ApiEnvironment::local})
        EXPECT_TRUE(sharesSignIn(env, env));
}

TEST(ApiEnvironmentTests, AddressesAndClientIdentifiers)
{
    EXPECT_EQ(dictateURL(ApiEnvironment::local), "ws://127.0.0.1:8787/v1/dictate");
    EXPECT_EQ(restBase(ApiEnvironment::local), "http://127.0.0.1:8787");
    EXPECT_EQ(signInBase(ApiEnvironment::local), signInBase(ApiEnvironment::staging));
    // rfind with position 0 can match only at the start, so a result of 0 means the address has
    // this prefix.
    EXPECT_EQ(dictateURL(ApiEnvironment::production).rfind("wss://", 0), 0U);
    EXPECT_EQ(clientId(ApiEnvironment::production), "Bn6JqE3sYt9DfH5r");
    EXPECT_EQ(clientId(ApiEnvironment::local), "Qm4TzR8vLp2KwX7c");
    EXPECT_TRUE(isSignInConfigured(ApiEnvironment::production));
    EXPECT_EQ(fromRaw<ApiEnvironment>("production"), ApiEnvironment::production);
    EXPECT_EQ(toRaw(ApiEnvironment::staging), "staging");
}

} // namespace
} // namespace zorvi
