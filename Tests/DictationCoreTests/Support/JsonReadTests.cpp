/*
 * Pins down how typed reads of a JSON document succeed or fail. Readers such as asString and
 * asInteger turn one value into a C++ type, while required, optional and lenient fetch a key and
 * differ in what they do when it is missing, null or mistyped. Readers nest, and a failure carries
 * the path to the value that caused it. decode starts from raw text and reports malformed text
 * with the same exception as a bad value.
 */
#include "Support/JsonRead.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

TEST(JsonRead, ThreeReadingModesTreatMissingNullAndMistypedApart)
{
    const Json object = Json::parse(R"({"s": "text", "n": null, "i": 5})");
    using namespace JsonRead;

    EXPECT_EQ(required(object, "s", asString), "text");
    EXPECT_THROW(required(object, "n", asString), JsonDecodeError);
    EXPECT_THROW(required(object, "missing", asString), JsonDecodeError);
    EXPECT_THROW(required(object, "i", asString), JsonDecodeError);

    EXPECT_EQ(optional(object, "n", asString), std::nullopt);
    EXPECT_EQ(optional(object, "missing", asString), std::nullopt);
    EXPECT_THROW(optional(object, "i", asString), JsonDecodeError);

    // lenient turns the mismatch into the fallback, where required and optional throw for the same
    // 5.
    EXPECT_EQ(lenient(object, "i", std::string("fallback"), asString), "fallback");
    EXPECT_EQ(lenient(object, "s", std::string("fallback"), asString), "text");

    EXPECT_THROW(required(Json::array(), "s", asString), JsonDecodeError);
}

TEST(JsonRead, IntegersMustBeWholeAndFitSixtyFourBits)
{
    using JsonRead::asInteger;
    EXPECT_EQ(asInteger(Json::parse("-7")), -7);
    EXPECT_EQ(asInteger(Json::parse("9223372036854775807")), INT64_MAX);
    // One past INT64_MAX is still a valid JSON number, so it has to be refused by range and not by
    // syntax.
    EXPECT_THROW(asInteger(Json::parse("9223372036854775808")), JsonDecodeError);
    EXPECT_THROW(asInteger(Json::parse("3.5")), JsonDecodeError);
    EXPECT_THROW(asInteger(Json::parse("\"3\"")), JsonDecodeError);
}

TEST(JsonRead, ErrorNamesThePathOfTheFailingValue)
{
    const Json object = Json::parse(R"({"outer": {"list": ["a", 2]}})");
    using namespace JsonRead;
    // The inner read knows only list[1], where the number 2 stands; the outer required puts its
    // own key in front, giving outer.list[1].
    const auto readOuter = [](const Json& outer) { return required(outer, "list", asStrings); };
    try {
        required(object, "outer", readOuter);
        FAIL() << "expected a decode error";
    } catch (const JsonDecodeError& error) {
        EXPECT_EQ(error.path(), "outer.list[1]");
        EXPECT_STREQ(error.what(), "outer.list[1]: expected a string");
    }
}

TEST(JsonRead, DecodeThrowsForBytesThatAreNotJsonAsForAnUnreadableRecord)
{
    auto count = [](const Json& value) { return JsonRead::required(value, "count", JsonRead::asInteger); };
    EXPECT_EQ(JsonRead::decode(R"({"count": 3})", count), 3);
    EXPECT_THROW(JsonRead::decode("{\"count\": 3", count), JsonDecodeError);
    EXPECT_THROW(JsonRead::decode("", count), JsonDecodeError);
    EXPECT_THROW(JsonRead::decode(R"({"count": "3"})", count), JsonDecodeError);

    // The brackets balance, so depth is the reason for refusal, and the message states the bound.
    std::string deep(100'000, '[');
    deep += std::string(100'000, ']');
    try {
        JsonRead::decode(deep, count);
        ADD_FAILURE() << "a document nested 100,000 deep was read";
    } catch (const JsonDecodeError& error) {
        EXPECT_EQ(error.problem(), "nested deeper than 256 levels");
    }
}

} // namespace
} // namespace zorvi
