/*
 * Covers JSON handling that reports failure by std::nullopt instead of an exception, plus the
 * table that maps an enum to strings. JsonField reads one typed key from a parsed object, and
 * parseJson and dumpJson convert between text and documents. Both parsers share a nesting bound
 * that nestsTooDeeply checks on the raw text. The enum tests use a small table defined here.
 */
#include "Support/Json.h"
#include "Support/JsonField.h"
#include "Support/RawEnum.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {

enum class Flavour { plain, fancy };
// A specialization must sit in a namespace enclosing its template, so the enum and its table stay
// outside the unnamed namespace below.
template <>
inline constexpr auto rawTable<Flavour> = std::to_array<RawPair<Flavour>>({
    {Flavour::plain, "plain"},
    {Flavour::fancy, "fancy"},
});

namespace {

TEST(JsonField, AnswersOnlyExactlyTypedValues)
{
    // The value of u is 2^64 - 1, which is whole but too large for a signed 64-bit result, so
    // integer gives no answer. number is wider: it takes the integer 12 as 12.0.
    const Json object
        = Json::parse(R"({"i": 12, "f": 12.5, "s": "12", "b": true, "one": 1, "n": null, "u": 18446744073709551615})");
    EXPECT_EQ(JsonField::integer(object, "i"), 12);
    EXPECT_EQ(JsonField::integer(object, "f"), std::nullopt);
    EXPECT_EQ(JsonField::integer(object, "s"), std::nullopt);
    EXPECT_EQ(JsonField::integer(object, "u"), std::nullopt);
    EXPECT_EQ(JsonField::string(object, "s"), "12");
    EXPECT_EQ(JsonField::string(object, "n"), std::nullopt);
    EXPECT_EQ(JsonField::boolean(object, "b"), true);
    EXPECT_EQ(JsonField::boolean(object, "one"), std::nullopt);
    EXPECT_EQ(JsonField::number(object, "i"), 12.0);
    EXPECT_EQ(JsonField::number(object, "missing"), std::nullopt);
    EXPECT_EQ(JsonField::string(Json::array(), "s"), std::nullopt);
}

TEST(JsonText, NeverThrowsOnBadInputOrOutput)
{
    EXPECT_EQ(parseJson("{bad"), std::nullopt);
    EXPECT_EQ(parseJson(""), std::nullopt);
    ASSERT_TRUE(parseJson(R"({"a":1})").has_value());
    // The byte FF cannot occur in UTF-8, so the output holds U+FFFD (EF BF BD) in its place
    // instead of failing.
    EXPECT_EQ(dumpJson(Json {{"text", "a\xFF"}}), "{\"text\":\"a\xEF\xBF\xBD\"}");
    // Insertion order survives here: z was added first and is written first.
    OrderedJson ordered;
    ordered["z"] = 1;
    ordered["a"] = 2;
    EXPECT_EQ(dumpJson(ordered), R"({"z":1,"a":2})");
}

// Repeats open and close around inner: depth 2 with "[", "1" and "]" gives [[1]]. An empty close
// leaves the text unterminated.
std::string nested(std::size_t depth, std::string_view open, std::string_view inner, std::string_view close)
{
    std::string text;
    for (std::size_t i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (std::size_t i = 0; i < depth; ++i)
        text += close;
    return text;
}

// Writing or copying a parsed document recurses per level; 100,000 levels
// (200 KB) overflowed the stack, so such input never gets that far.
TEST(JsonText, RefusesNestingDeeperThanTheBound)
{
    const std::string deepest = nested(maxJsonDepth, "[", "1", "]");
    const auto parsed = parseJson(deepest);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(dumpJson(*parsed), deepest);
    // The innermost [] counts as a level too, so one object fewer lands exactly on the bound;
    // maxJsonDepth objects around it go one over.
    EXPECT_TRUE(parseOrderedJson(nested(maxJsonDepth - 1, "{\"a\":", "[]", "}")).has_value());

    const std::string tooDeep[] = {
        nested(maxJsonDepth + 1, "[", "", "]"),
        nested(maxJsonDepth, "{\"a\":", "[]", "}"),
        nested(100'000, "[", "", "]"),
        // Never closed: refused as too deep before it is found malformed.
        nested(100'000, "{\"k\":[", "", ""),
    };
    for (const auto& text : tooDeep) {
        EXPECT_TRUE(nestsTooDeeply(text)) << text.substr(0, 40);
        EXPECT_EQ(parseJson(text), std::nullopt) << text.substr(0, 40);
        EXPECT_EQ(parseOrderedJson(text), std::nullopt) << text.substr(0, 40);
    }

    // Brackets inside strings, escaped quotes included, are text, not nesting.
    const std::string brackets(1000, '[');
    // The second text has an escaped quote, which must not end its string, and then a string
    // holding one escaped backslash, whose closing quote must end it.
    for (const std::string& text : {"{\"a\": \"" + brackets + "\"}", "[\"\\\"" + brackets + "\", \"\\\\\"]"}) {
        EXPECT_FALSE(nestsTooDeeply(text)) << text;
        EXPECT_TRUE(parseJson(text).has_value()) << text;
    }
}

TEST(RawEnum, OneTableGivesBothDirections)
{
    EXPECT_EQ(toRaw(Flavour::fancy), "fancy");
    EXPECT_EQ(fromRaw<Flavour>("plain"), Flavour::plain);
    EXPECT_EQ(fromRaw<Flavour>("Plain"), std::nullopt);
    EXPECT_EQ(fromRaw<Flavour>(""), std::nullopt);
    static_assert(rawCases<Flavour>() == std::array {Flavour::plain, Flavour::fancy});
}

} // namespace
} // namespace zorvi
