#include "Support/Json.h"
#include "Support/JsonField.h"
#include "Support/RawEnum.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {

enum class Flavour { plain, fancy };
template <>
inline constexpr auto rawTable<Flavour> = std::to_array<RawPair<Flavour>>({
    {Flavour::plain, "plain"},
    {Flavour::fancy, "fancy"},
});

namespace {

TEST(JsonField, AnswersOnlyExactlyTypedValues)
{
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
    EXPECT_EQ(dumpJson(Json {{"text", "a\xFF"}}), "{\"text\":\"a\xEF\xBF\xBD\"}");
    OrderedJson ordered;
    ordered["z"] = 1;
    ordered["a"] = 2;
    EXPECT_EQ(dumpJson(ordered), R"({"z":1,"a":2})");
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
