/*
 * Checks that a style target survives reading and writing as JSON unchanged, and that bad input is
 * judged key by key. A faulty required key throws JsonDecodeError for the whole target, while a
 * category of the wrong type is dropped.
 */
#include "Settings/StyleTarget.h"
#include "Support/JsonRead.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

const std::string mailTarget = R"({"id":"mail","name":"Mail","nameAr":"البريد",)"
                               R"("keys":["app:com.example.mail","site:mail.example.com"],"category":"email"})";

// Parses a fresh copy for each change, so one case's damage cannot reach the next.
Json withChange(const std::function<void(Json&)>& change)
{
    Json json = Json::parse(mailTarget);
    change(json);
    return json;
}

TEST(StyleTarget, RoundTripsAndLeavesAnAbsentCategoryOut)
{
    const StyleTarget target = StyleTarget::fromJson(Json::parse(mailTarget));
    EXPECT_EQ(
        target, (StyleTarget {"mail", "Mail", "البريد", {"app:com.example.mail", "site:mail.example.com"}, "email"}));
    // Compared as text, so the order of the keys is checked along with their values.
    EXPECT_EQ(dumpJson(target.toJson()), mailTarget);

    // The category is lenient: a wrong type reads as none, and none is not written.
    const StyleTarget uncategorised = StyleTarget::fromJson(withChange([](Json& t) { t["category"] = 3; }));
    EXPECT_EQ(uncategorised.category, std::nullopt);
    EXPECT_EQ(dumpJson(uncategorised.toJson()),
        R"({"id":"mail","name":"Mail","nameAr":"البريد","keys":["app:com.example.mail","site:mail.example.com"]})");
}

TEST(StyleTarget, RequiredKeysFailTheTarget)
{
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
    };
    // Null for keys is not read as an empty list, and one element of the wrong type fails the
    // target instead of being skipped.
    const Case cases[] = {
        {"no Arabic name", [](Json& t) { t.erase("nameAr"); }},
        {"keys null", [](Json& t) { t["keys"] = nullptr; }},
        {"one key not a string", [](Json& t) { t["keys"].push_back(7); }},
        {"id a number", [](Json& t) { t["id"] = 1; }},
    };
    for (const auto& c : cases)
        EXPECT_THROW(StyleTarget::fromJson(withChange(c.change)), JsonDecodeError) << c.name;
}

} // namespace
} // namespace zorvi
