#include "Styles/WebsiteInput.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(WebsiteInput, StripsTheDecorationsAroundAHost)
{
    struct Case {
        std::string typed;
        std::string host;
    };
    const Case cases[] = {
        {"  HTTPS://www.Example.COM/path/page?q=1 \n", "example.com"},
        {"http://example.com", "example.com"},
        {"hTTp://WWW.example.com/", "example.com"},
        {"www.www.example.com", "www.example.com"},
        {"mail.example.co.uk", "mail.example.co.uk"},
        {"my-site.example.org", "my-site.example.org"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebsiteInput::normalize(c.typed), c.host) << c.typed;
}

TEST(WebsiteInput, RejectsWhatIsNoHost)
{
    // A host needs at least two non-empty labels, with no hyphen at either end of a label. The
    // last label must be letters only and at least two long, which rules out "c" and "c0m".
    const std::string rejected[] = {
        "",
        "https://",
        "localhost",
        "example.c",
        "example.c0m",
        "example..com",
        "example.com.",
        "-example.com",
        "example-.com",
        "my_site.com",
        "example.com:8080",
        "user@example.com",
        "ftp://example.com",
        "exämple.com",
        "two words.com",
    };
    for (const auto& typed : rejected)
        EXPECT_EQ(WebsiteInput::normalize(typed), std::nullopt) << typed;
}

TEST(WebsiteInput, LimitsLabelsTo63AndHostsTo253Characters)
{
    const std::string label63(63, 'a');
    EXPECT_TRUE(WebsiteInput::normalize(label63 + ".com"));
    EXPECT_FALSE(WebsiteInput::normalize(label63 + "a.com"));

    // Labels of 62, 62, 62 and 61 characters, four dots and a two-letter domain make 253.
    const std::string host = std::string(62, 'b') + "." + std::string(62, 'b') + "." + std::string(62, 'b') + "."
        + std::string(61, 'b') + ".io";
    ASSERT_EQ(host.size(), 253u);
    EXPECT_EQ(WebsiteInput::normalize("https://www." + host + "/path"), host) << "counted without the decorations";
    // The extra letter makes the first label 63 characters, which is still allowed, so only the
    // total of 254 causes the refusal.
    EXPECT_FALSE(WebsiteInput::normalize("c" + host));
}

} // namespace
} // namespace zorvi
