/*
 * Checks how an HTTP status and body become one case of ProfileAPIError, and how that error
 * behaves when thrown. The status picks which readings of the body are tried; a body that fits
 * none of them leaves an error with the status alone, except for 404 and 422, which have cases of
 * their own. The table compares whole errors, so codes and messages count too.
 */
#include "Profile/ProfileAPIError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

const std::string profileOfRevision12
    = R"({"revision":12,"settings":{"dialect":"gulf","digits":"western","englishTerms":"latin","hotkey":"fn",)"
      R"("autoLearn":true,"uiLanguage":"en","spelling":{}},"dictionary":[],"replacements":[],"snippets":[],"recent":[]})";

// Both texts go in without escaping, so a quote or a backslash in either would make the body
// invalid JSON.
std::string errorBody(const std::string& code, const std::string& message)
{
    return R"({"error":{"code":")" + code + R"(","message":")" + message + R"("}})";
}

TEST(ProfileAPIError, MapsStatusAndBodyInOrder)
{
    using E = ProfileAPIError;
    const ProfileView conflictProfile = ProfileView::fromJson(Json::parse(profileOfRevision12));
    struct Case {
        int status;
        std::string body;
        E::Case expected;
    };
    // For 409 a readable profile gives Conflict, and an error body gives ServerError. For 422 the
    // code and message stand or fall together: with the message absent or the number 5, "too_long"
    // is dropped as well and "invalid" with an empty message takes its place. A 426 means
    // UpdateRequired only with the code update_required.
    const Case cases[] = {
        {404, errorBody("missing", "gone"), E::NotFound {}},
        {404, "", E::NotFound {}},
        {409, R"({"profile":)" + profileOfRevision12 + "}", E::Conflict {conflictProfile}},
        {409, errorBody("duplicate", "Already there"), E::ServerError {409, "duplicate", "Already there"}},
        {409, "", E::Server {409}},
        // One unreadable entry makes the conflict body unreadable.
        {409, R"({"profile":{"revision":12}})", E::Server {409}},
        {422, errorBody("too_long", "Too long"), E::Validation {"too_long", "Too long"}},
        {422, R"({"error":{"code":"too_long"}})", E::Validation {"invalid", ""}},
        {422, R"({"error":{"code":"too_long","message":5}})", E::Validation {"invalid", ""}},
        {422, "", E::Validation {"invalid", ""}},
        {426, errorBody("update_required", "Update"), E::UpdateRequired {}},
        {426, errorBody("old_client", "Old"), E::ServerError {426, "old_client", "Old"}},
        {426, "", E::Server {426}},
        {429, errorBody("rate_limited", "Slow down"), E::ServerError {429, "rate_limited", "Slow down"}},
        {500, "<html><body>Bad gateway</body></html>", E::Server {500}},
        {502, R"({"error":"account_delete_failed"})", E::Server {502}},
        {401, R"({"error":{"code":"unauthorized","message":"","extra":1},"more":true})",
            E::ServerError {401, "unauthorized", ""}},
    };
    for (const auto& c : cases) {
        const auto error = E::from(c.status, c.body);
        EXPECT_EQ(error, E(c.expected)) << c.status << " " << c.body << " gave: " << error.what();
    }
}

TEST(ProfileAPIError, IsThrownAndCaughtAsAnException)
{
    try {
        throw ProfileAPIError(ProfileAPIError::Validation {"duplicate", "Already there"});
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "validation failed: duplicate Already there");
        // Catching by reference keeps the whole object, so the cast can reach the derived type. A
        // catch by value would cut it down to std::exception and the cast would give null.
        const auto* apiError = dynamic_cast<const ProfileAPIError*>(&error);
        ASSERT_NE(apiError, nullptr);
        ASSERT_NE(apiError->as<ProfileAPIError::Validation>(), nullptr);
        EXPECT_EQ(apiError->as<ProfileAPIError::Validation>()->code, "duplicate");
        // Asking for a case that the error does not hold gives null and does not throw.
        EXPECT_EQ(apiError->as<ProfileAPIError::Conflict>(), nullptr);
    }
}

} // namespace
} // namespace zorvi
