/*
 * Pins down when a refusal means the program must be updated: status 426 together with the exact
 * string update_required at error.code in a JSON object.
 */
#include "Wire/ServerRefusal.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(ServerRefusal, OnlyStatus426WithTheUpdateCodeRequiresAnUpdate)
{
    struct Case {
        int status;
        const char* body;
        bool required;
    };
    // Extra fields are tolerated, while the code's case, nesting and type must match; text that
    // isn't JSON, even an empty body, has to give false.
    const Case cases[] = {
        {426, R"({"error":{"code":"update_required"}})", true},
        {426, R"({"error":{"code":"update_required","message":"Please update"},"x":1})", true},
        {400, R"({"error":{"code":"update_required"}})", false},
        {426, R"({"error":{"code":"Update_Required"}})", false},
        {426, R"({"error":"update_required"})", false},
        {426, R"({"code":"update_required"})", false},
        {426, R"([{"error":{"code":"update_required"}}])", false},
        {426, R"({"error":{"code":1}})", false},
        {426, "upgrade", false},
        {426, "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServerRefusal::isUpdateRequired(c.status, c.body), c.required) << c.status << " " << c.body;
}

} // namespace
} // namespace zorvi
