/*
 * Checks the percent-encoding of share texts and the X and LinkedIn links built from it. Besides
 * comparing literal links, the tests split a link and decode its query again, so a text counts as
 * intact only if it survives the round trip.
 */
#include "ShareCards/ShareCard.h"
#include "ShareCards/ShareLinks.h"
#include "Support/Url.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zorvi {
namespace {

// The value of the query item of that name, read back as a browser would.
std::optional<std::string> queryValue(const std::string& url, const std::string& name)
{
    // A link that does not parse, one without a query and a missing name all give nullopt, so each
    // fails a comparison with the expected text. The first match wins.
    const std::optional<Url::Parts> parts = Url::split(url);
    if (!parts || !parts->query)
        return std::nullopt;
    const auto items = Url::queryItems(*parts->query);
    if (!items)
        return std::nullopt;
    for (const Url::QueryItem& item : *items) {
        if (item.name == name)
            return item.value;
    }
    return std::nullopt;
}

TEST(ShareLinks, EncodingKeepsOnlyTheUnreservedCharacters)
{
    EXPECT_EQ(ShareLinks::encode("a b&c"), "a%20b%26c");
    EXPECT_EQ(ShareLinks::encode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(ShareLinks::encode("https://zorvi.app/?q=1+2#x"), "https%3A%2F%2Fzorvi.app%2F%3Fq%3D1%2B2%23x");
    // Encoding works on UTF-8 bytes, so each of these letters becomes two escapes and the emoji
    // below four.
    EXPECT_EQ(ShareLinks::encode("كتب"), "%D9%83%D8%AA%D8%A8");
    EXPECT_EQ(ShareLinks::encode("🎉"), "%F0%9F%8E%89");
    EXPECT_EQ(ShareLinks::encode("100%\n"), "100%25%0A");
    EXPECT_EQ(ShareLinks::encode(""), "");
    // 0xC3 opens a two-byte sequence that never ends. The whole text is given up, including its
    // readable start.
    EXPECT_EQ(ShareLinks::encode("broken \xC3"), "") << "bytes that are no text";
}

TEST(ShareLinks, XAndLinkedInAddressesCarryTheTextIntact)
{
    EXPECT_EQ(ShareLinks::x("a b&c", "https://zorvi.app"),
        "https://x.com/intent/tweet?text=a%20b%26c&url=https%3A%2F%2Fzorvi.app");
    EXPECT_EQ(ShareLinks::linkedIn("a b"), "https://www.linkedin.com/feed/?shareActive=true&text=a%20b");

    // Left raw, the & would start a new query item and the # would cut off the rest as a fragment.
    const std::string post = "كتبت 1,234 كلمة بصوتي 🎉 & more?=#";
    const std::string x = ShareLinks::x(post, "https://zorvi.app");
    EXPECT_EQ(queryValue(x, "text"), post);
    EXPECT_EQ(queryValue(x, "url"), "https://zorvi.app");
    EXPECT_EQ(queryValue(ShareLinks::linkedIn(post), "text"), post);
    EXPECT_EQ(queryValue(ShareLinks::linkedIn(post), "shareActive"), "true");
}

TEST(ShareLinks, ACardPostsItsTextWithTheProductsAddress)
{
    const ShareCard card {ShareCardKind::streak(3), "3 days", "in a row with Zorvi",
        "3 days in a row dictating with Zorvi.", "zorvi-streak-2025-05.png"};
    EXPECT_EQ(queryValue(card.xURL(), "text"), card.shareText);
    EXPECT_EQ(queryValue(card.xURL(), "url"), "https://zorvi.app");
    // The LinkedIn link has no item for an address, so the address is appended to the text after a
    // space.
    EXPECT_EQ(queryValue(card.linkedInURL(), "text"), "3 days in a row dictating with Zorvi. https://zorvi.app");
}

} // namespace
} // namespace zorvi
