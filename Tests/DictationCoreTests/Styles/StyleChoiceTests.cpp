/*
 * Reads a style choice from JSON and writes it back. Only a value that is not an object gives
 * nullopt; inside an object each field falls back on its own.
 */
#include "Styles/StyleChoice.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

TEST(StyleChoice, DecodesLenientlyInsideAnObject)
{
    struct Case {
        const char* json;
        std::optional<StyleChoice> choice;
    };
    // "casual" is no known style, yet its email flag survives. Matching is case-sensitive, so
    // "Formal" falls back, and the number 1 does not count as true.
    const Case cases[] = {
        {R"({"style": "formal"})", StyleChoice {StyleId::formal, false}},
        {R"({"style": "casual", "email": true})", StyleChoice {StyleId::asSpoken, true}},
        {R"({"style": "Formal", "email": 1})", StyleChoice::asSpoken},
        {R"({"style": null, "email": null})", StyleChoice::asSpoken},
        {R"({})", StyleChoice::asSpoken},
        {R"([])", std::nullopt},
        {R"("formal")", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StyleChoice::fromJson(*parseJson(c.json)), c.choice) << c.json;
}

TEST(StyleChoice, WritesBothKeysAndRoundTrips)
{
    const StyleChoice choice {StyleId::asSpoken, false};
    EXPECT_EQ(dumpJson(choice.toJson()), R"({"style":"as_spoken","email":false})");
    for (StyleId style : allStyleIds) {
        const StyleChoice original {style, true};
        EXPECT_EQ(StyleChoice::fromJson(Json::parse(dumpJson(original.toJson()))), original);
    }
    // Both fields must have their default value: the email flag alone, or another style alone, is
    // enough to make a choice non-default.
    EXPECT_TRUE(StyleChoice::asSpoken.isDefault());
    EXPECT_FALSE((StyleChoice {StyleId::asSpoken, true}).isDefault());
    EXPECT_FALSE((StyleChoice {StyleId::english, false}).isDefault());
}

} // namespace
} // namespace zorvi
