#include "Styles/PolishOptions.h"
#include "Support/JsonRead.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

TEST(PolishOptions, EachUnreadableSwitchKeepsItsStandardValue)
{
    PolishOptions expected = PolishOptions::standard();
    expected.concise = false;
    EXPECT_EQ(
        PolishOptions::fromJson(Json::parse(R"({"concise": false, "mainIdea": "yes", "strengthen": null})")), expected);

    const auto withInstructions = PolishOptions::fromJson(Json::parse(R"({"instructions": ["a", 2]})"));
    EXPECT_TRUE(withInstructions.instructions.empty());
    EXPECT_THROW(PolishOptions::fromJson(Json::array()), JsonDecodeError);
}

TEST(PolishOptions, WritesAllEightKeysInOrder)
{
    PolishOptions options = PolishOptions::standard();
    options[PolishOption::keepVoice] = false;
    options[PolishOption::strengthen] = true;
    options.instructions = {"Use bullet points"};
    EXPECT_FALSE(options.keepVoice);
    EXPECT_TRUE(options.strengthen);
    const std::string expected = R"({"concise":true,"clarify":true,"readable":true,"structure":true,)"
                                 R"("keepVoice":false,"mainIdea":false,"strengthen":true,)"
                                 R"("instructions":["Use bullet points"]})";
    EXPECT_EQ(dumpJson(options.toJson()), expected);
    EXPECT_EQ(PolishOptions::fromJson(Json::parse(expected)), options);
}

} // namespace
} // namespace zorvi
