/*
 * Follows a support message from typed text to the outcome of sending it. SupportMessage::make
 * trims the text and yields either a message or a refusal, jsonBody writes the message as JSON
 * with an optional app version, and supportAnswer turns an HTTP status into a result.
 */
#include "SupportMessages/SupportAnswer.h"
#include "SupportMessages/SupportMessage.h"
#include "Support/Json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

TEST(SupportMessage, TrimsAndCountsUtf16Units)
{
    EXPECT_EQ(std::get<SupportRefusal>(SupportMessage::make(SupportKind::support, " \n\t ")), SupportRefusal::empty);

    // The input is 4003 characters long, but trimming comes before counting, so the 4000 that
    // remain just fit.
    auto accepted = SupportMessage::make(SupportKind::feedback, "  " + std::string(4000, 'a') + "\n");
    ASSERT_TRUE(std::holds_alternative<SupportMessage>(accepted));
    EXPECT_EQ(std::get<SupportMessage>(accepted).text, std::string(4000, 'a'));
    EXPECT_EQ(std::get<SupportRefusal>(SupportMessage::make(SupportKind::feedback, std::string(4001, 'a'))),
        SupportRefusal::tooLong);

    // Characters outside the basic plane count twice.
    std::string twoUnits;
    // Each of these characters takes four bytes in UTF-8 but two UTF-16 units, so 2000 of them
    // reach the limit of 4000 exactly and one more exceeds it.
    for (int i = 0; i < 2000; ++i)
        twoUnits += "\xF0\x9F\x98\x80";
    EXPECT_TRUE(std::holds_alternative<SupportMessage>(SupportMessage::make(SupportKind::support, twoUnits)));
    EXPECT_EQ(std::get<SupportRefusal>(SupportMessage::make(SupportKind::support, twoUnits + "\xF0\x9F\x98\x80")),
        SupportRefusal::tooLong);
}

TEST(SupportMessage, BodyCarriesTheVersionOnlyWhenItIsAcceptable)
{
    const SupportMessage message {SupportKind::feedback, "Thanks"};
    struct Case {
        std::optional<std::string_view> version;
        bool sent;
    };
    // One character over the longest version accepted; its first 32 characters pass. The cases
    // hold views into this string, so it must outlive them.
    const std::string longVersion(33, '1');
    const Case cases[] = {
        {"1.2.3", true},
        {"2.0.1-beta+5", true},
        {std::string_view(longVersion).substr(0, 32), true},
        {longVersion, false},
        {"", false},
        {"1.2 beta", false},
        {"1/2", false},
        {std::nullopt, false},
    };
    for (const auto& c : cases) {
        // Parsing the body back keeps the checks independent of key order and spacing.
        Json body = Json::parse(message.jsonBody(c.version));
        EXPECT_EQ(body["kind"], "feedback");
        EXPECT_EQ(body["message"], "Thanks");
        // An unacceptable version leaves out the key alone; kind and message are still sent.
        EXPECT_EQ(body.contains("appVersion"), c.sent) << c.version.value_or("none");
        if (c.sent) {
            EXPECT_EQ(body["appVersion"], std::string(*c.version));
        }
    }
}

TEST(SupportAnswer, ClassifiesTheStatus)
{
    struct Case {
        int status;
        SupportAnswer answer;
    };
    // The 2xx range is tested at both ends; 422 and 429 have answers of their own, and the other
    // codes listed count as failed.
    const Case cases[] = {
        {200, SupportAnswer::sent},
        {201, SupportAnswer::sent},
        {204, SupportAnswer::sent},
        {299, SupportAnswer::sent},
        {300, SupportAnswer::failed},
        {401, SupportAnswer::failed},
        {422, SupportAnswer::invalid},
        {429, SupportAnswer::rateLimited},
        {500, SupportAnswer::failed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(supportAnswer(c.status), c.answer) << c.status;
}

} // namespace
} // namespace zorvi
