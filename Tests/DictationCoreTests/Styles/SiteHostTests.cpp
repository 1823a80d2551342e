#include "Styles/SiteHost.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(SiteHost, NormalizesAHostToTheKeyOfItsSite)
{
    const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> cases {
        {" \tWWW.Example.COM:8443\n", "example.com"},
        {"mail.example.com", "mail.example.com"},
        {"www.www.example.com", "www.example.com"},
        {"example.com...", "example.com"},
        {"www.", std::nullopt},
        {"...", std::nullopt},
        {":80", std::nullopt},
        {"  ", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
        {"ÉCOLE.fr", "école.fr"},
        {"example.com.:443", "example.com"},
    };
    for (const auto& [host, expected] : cases)
        EXPECT_EQ(SiteHost::normalize(host), expected) << host.value_or("<none>");
}

} // namespace
} // namespace zorvi
