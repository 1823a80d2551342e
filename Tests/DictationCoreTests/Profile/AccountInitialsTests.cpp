/*
 * Checks that initials come from the name, or from the email when the name is absent or only
 * whitespace.
 */
#include "Profile/AccountInitials.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(AccountInitials, FromTheNameElseTheEmail)
{
    struct Case {
        std::optional<std::string> name;
        std::optional<std::string> email;
        std::optional<std::string> initials;
    };
    // The first and last words count, so "Mira Noor Haddad" gives MH and skips Noor. Whitespace at
    // the ends and between words is ignored, and an email with nothing before the @ gives no
    // initials.
    const Case cases[] = {
        {"Mira Noor Haddad", std::nullopt, "MH"},
        {"  mira \t noor\n", "x@example.com", "MN"},
        {"ada", std::nullopt, "A"},
        // A first letter outside ASCII stands alone, even with more words.
        {"ليلى حداد", std::nullopt, "ل"},
        {"émile zola", std::nullopt, "É"},
        {"\n \t", "  zoe@example.com", "Z"},
        {std::nullopt, "\tbo@example.com ", "B"},
        {std::nullopt, "@example.com", std::nullopt},
        {std::nullopt, "   ", std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AccountInitials::make(c.name, c.email), c.initials) << c.name.value_or("-") << c.email.value_or("-");
}

} // namespace
} // namespace zorvi
