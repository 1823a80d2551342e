#include "Launch/InstanceMessage.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(InstanceMessage, CarriesTheArgumentsAsTheyCame)
{
    const std::vector<std::string> arguments {
        "/usr/bin/zorvi", "zorvi://auth/callback?code=a b&state=\"x\"", "", "مرحبا", std::string("nul\0byte", 8)};
    const std::string message = InstanceMessage::encode(arguments);
    ASSERT_TRUE(message.ends_with('\n'));
    EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line";
    EXPECT_EQ(InstanceMessage::decode(std::string_view(message).substr(0, message.size() - 1)), arguments);
    EXPECT_EQ(InstanceMessage::decode(InstanceMessage::encode({})), std::vector<std::string> {});
}

TEST(InstanceMessage, RefusesAnythingElse)
{
    for (const std::string& line : {
             std::string(),
             std::string("[]"),
             std::string("{}"),
             std::string("{\"arguments\":\"zorvi\"}"),
             std::string("{\"arguments\":[1]}"),
             std::string("{\"arguments\":[\"a\"],\"more\":1}"),
             std::string("{\"arguments\":[\"a\"]"),
             std::string(300, '[') + std::string(300, ']'),
         })
        EXPECT_EQ(InstanceMessage::decode(line), std::nullopt) << line;

    std::vector<std::string> many(InstanceMessage::maxArguments + 1, "x");
    EXPECT_EQ(InstanceMessage::decode(InstanceMessage::encode(many)), std::nullopt);
    many.pop_back();
    EXPECT_EQ(InstanceMessage::decode(InstanceMessage::encode(many)), many);

    const std::string tooLong = InstanceMessage::encode({std::string(InstanceMessage::maxBytes, 'a')});
    EXPECT_EQ(InstanceMessage::decode(tooLong), std::nullopt);
}

} // namespace
} // namespace zorvi
