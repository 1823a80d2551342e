/*
 * Checks URL splitting, query parsing, percent-encoding and path joining. Malformed input, such as
 * a broken percent escape, gives std::nullopt.
 */
#include "Support/Url.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(UrlTests, SplitsSchemeHostPathAndQuery)
{
    // User, port and fragment are dropped, letter case is kept, and %62 in the path decodes to b.
    EXPECT_EQ(
        Url::split("ZORVI://user@Auth:99/call%62ack?x=1#frag"), (Url::Parts {"ZORVI", "Auth", "/callback", "x=1"}));
    EXPECT_EQ(Url::split("https://host.example"), (Url::Parts {"https", "host.example", "", std::nullopt}));
    // A bare question mark gives an empty query, not a missing one.
    EXPECT_EQ(Url::split("http://127.0.0.1:8787/v1?"), (Url::Parts {"http", "127.0.0.1", "/v1", ""}));
    EXPECT_EQ(Url::split("no scheme here"), std::nullopt);
    EXPECT_EQ(Url::split("1x://host"), std::nullopt);
    EXPECT_EQ(Url::split("zorvi://auth/%zz"), std::nullopt);
}

TEST(UrlTests, QueryItemsKeepOrderAndTellAMissingValueFromAnEmptyOne)
{
    const auto items = Url::queryItems("a=1&b&c=&a=2&d=x%20y+z");
    ASSERT_TRUE(items);
    // Only percent escapes are decoded, so the plus sign stays.
    const std::vector<Url::QueryItem> expected {{"a", "1"}, {"b", std::nullopt}, {"c", ""}, {"a", "2"}, {"d", "x y+z"}};
    EXPECT_EQ(*items, expected);
    EXPECT_EQ(Url::queryItems("a=%4"), std::nullopt);
    // The second argument lists the characters left as they are; é is encoded byte by byte.
    EXPECT_EQ(Url::percentEncode("a b/\xC3\xA9", "ab"), "a%20b%2F%C3%A9");
    EXPECT_EQ(Url::appendingPath("https://h", "oauth/token"), "https://h/oauth/token");
    EXPECT_EQ(Url::appendingPath("https://h/", "x"), "https://h/x");
}

} // namespace
} // namespace zorvi
