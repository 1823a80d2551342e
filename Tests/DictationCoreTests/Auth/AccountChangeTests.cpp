/*
 * Pins two small decisions made around signing in: whether the account after a sign-in is the one
 * from before, and whether a failed redirect belongs to this app at all. Both are plain functions,
 * tested case by case.
 */
#include "Auth/AccountChange.h"
#include "Auth/OAuthCallbackError.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(AccountChangeTests, ComparesTheAddressesOfBothSidesWhenBothAreKnown)
{
    struct Case {
        std::optional<std::string> before;
        std::optional<std::string> after;
        AccountChange expected;
    };
    // Case and surrounding white space do not count in the comparison. A blank address is treated
    // like a missing one and gives unknown, not other.
    for (const auto& [before, after, expected] : {
             Case {"sara@example.com", "sara@example.com", AccountChange::same},
             Case {"Sara@Example.COM", " sara@example.com\n", AccountChange::same},
             Case {"sara@example.com", "omar@example.com", AccountChange::other},
             Case {std::nullopt, "sara@example.com", AccountChange::unknown},
             Case {"sara@example.com", std::nullopt, AccountChange::unknown},
             Case {"  ", "sara@example.com", AccountChange::unknown},
         })
        EXPECT_EQ(accountChange(before, after), expected) << before.value_or("-") << " " << after.value_or("-");
}

TEST(AccountChangeTests, OnlyRedirectsThatAreNotOursAreForeign)
{
    EXPECT_TRUE(isForeignCallback(OAuthNotACallback {}));
    EXPECT_TRUE(isForeignCallback(OAuthNoPendingSignIn {}));
    EXPECT_TRUE(isForeignCallback(OAuthStateMismatch {}));
    // These three concern a sign-in of ours that failed, so they must not be dismissed as foreign.
    EXPECT_FALSE(isForeignCallback(OAuthDenied {"access_denied"}));
    EXPECT_FALSE(isForeignCallback(OAuthExpired {}));
    EXPECT_FALSE(isForeignCallback(OAuthMissingCode {}));
}

} // namespace
} // namespace zorvi
