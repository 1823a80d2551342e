/*
 * Covers both directions of the exchange between a newly started instance and the running one.
 * Arguments are encoded as one line and decoded to the same list or to a refusal with its reason;
 * the answer goes back as one line, which the sender reads as taken, refused or unanswered.
 */
#include "Launch/InstanceMessage.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using Decoded = std::variant<std::vector<std::string>, InstanceMessage::Refusal>;

TEST(InstanceMessage, CarriesTheArgumentsAsTheyCame)
{
    // The explicit length of 8 keeps the bytes after the NUL, where a plain literal would end at
    // "nul".
    const std::vector<std::string> arguments {
        "/usr/bin/zorvi", "zorvi://auth/callback?code=a b&state=\"x\"", "", "مرحبا", std::string("nul\0byte", 8)};
    const std::string message = InstanceMessage::encode(arguments);
    ASSERT_TRUE(message.ends_with('\n'));
    EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line";
    // The newline only ends the message, so it is cut off before decoding.
    EXPECT_EQ(InstanceMessage::decode(std::string_view(message).substr(0, message.size() - 1)), Decoded(arguments));
    EXPECT_EQ(InstanceMessage::decode(InstanceMessage::encode({})), Decoded(std::vector<std::string> {}));
}

TEST(InstanceMessage, RefusesAnythingElseAndSaysWhy)
{
    const Decoded malformed = InstanceMessage::Refusal {"the request is not a list of arguments"};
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
        EXPECT_EQ(InstanceMessage::decode(line), malformed) << line;

    // With the limit at 64, six more give the 70 named in the reason; exactly 64 still pass.
    std::vector<std::string> many(InstanceMessage::maxArguments + 6, "x");
    EXPECT_EQ(InstanceMessage::decode(InstanceMessage::encode(many)),
        Decoded(InstanceMessage::Refusal {"the request has 70 arguments, more than the 64 a running Zorvi takes"}));
    many.resize(InstanceMessage::maxArguments);
    EXPECT_EQ(InstanceMessage::decode(InstanceMessage::encode(many)), Decoded(many));

    // The text alone fills maxBytes, so the encoding around it takes the line over the limit.
    const std::string tooLong = InstanceMessage::encode({std::string(InstanceMessage::maxBytes, 'a')});
    EXPECT_EQ(InstanceMessage::decode(tooLong), Decoded(InstanceMessage::tooLong()));
    EXPECT_NE(InstanceMessage::tooLong().reason.find("65536 bytes"), std::string::npos);
}

TEST(InstanceMessage, TheSenderReadsTakenRefusedOrNothing)
{
    using InstanceMessage::Answer;
    // The newline and the 0x7f byte each become a space when written, hence the two spaces before
    // "fine".
    const InstanceMessage::Refusal refusal {"the request is\nnot\x7f fine"};
    const std::string refused = InstanceMessage::refusalAnswer(refusal);
    EXPECT_EQ(refused, "refused: the request is not  fine\n") << "one line, whatever the reason holds";
    EXPECT_EQ(InstanceMessage::readAnswer(refused), Answer(InstanceMessage::Refusal {"the request is not  fine"}));

    EXPECT_EQ(InstanceMessage::readAnswer("ok\n"), Answer(InstanceMessage::Taken {}));
    // An answer counts only when complete: without its final newline, with a second line or with
    // no reason, it reads as unanswered.
    for (const std::string_view answer : {"", "ok", "ok\nok\n", "refused: \n", "refused: cut short", "no\n"})
        EXPECT_EQ(InstanceMessage::readAnswer(answer), Answer(InstanceMessage::Unanswered {})) << answer;
    EXPECT_EQ(InstanceMessage::readAnswer("refused: a\x1b[2Jb\n"), Answer(InstanceMessage::Refusal {"a?[2Jb"}))
        << "a control byte never reaches the sender's terminal";
}

} // namespace
} // namespace zorvi
