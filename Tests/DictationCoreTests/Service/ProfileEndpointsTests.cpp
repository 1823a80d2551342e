/*
 * Covers the profile service's request paths, request bodies and answers, without a network.
 * Unusable input is refused with ProfileAPIError before a request could be built, while an
 * unreadable success body raises JsonDecodeError. Some answers are instead returned as values,
 * with the status deciding whether the body is read. The error body rules at the end matter to
 * answers told apart by their error code.
 */
#include "Profile/ProfileAPIError.h"
#include "Service/ProfileEndpoints.h"
#include "Support/JsonRead.h"
#include "Wire/ErrorBody.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

// Returns the error's case so that tests can compare it by value. An exception of another type is
// not caught here and fails the running test.
ProfileAPIError::Case thrownBy(const std::function<void()>& call)
{
    try {
        call();
    } catch (const ProfileAPIError& error) {
        return error.value();
    }
    // ADD_FAILURE records the failure without returning, which a function with a return value
    // needs; the case returned next only satisfies the signature.
    ADD_FAILURE() << "no ProfileAPIError thrown";
    return ProfileAPIError::Unreachable {};
}

const ProfileAPIError::Case invalid = ProfileAPIError::Validation {"invalid", ""};

TEST(ProfileEndpoints, ComposesItemPathsAroundOneSegment)
{
    using namespace ProfileEndpoints;
    EXPECT_EQ(collectionPath(ProfileCollection::dictionary), "/v1/profile/dictionary");
    EXPECT_EQ(itemPath(ProfileCollection::replacements, "r9"), "/v1/profile/replacements/r9");
    EXPECT_EQ(deletePath(ProfileCollection::snippets, "s1", 12), "/v1/profile/snippets/s1?revision=12");
    // Hyphen, underscore, dot and tilde pass through unescaped. Slash, question mark, equals sign
    // and space become %2F, %3F, %3D and %20, so the whole id stays one path segment.
    EXPECT_EQ(undoPath("rec-1_a.b~c"), "/v1/learning/rec-1_a.b~c/undo");
    // An id never reaches another resource or the query.
    EXPECT_EQ(itemPath(ProfileCollection::transforms, "../a/b?c=1 d"), "/v1/profile/transforms/..%2Fa%2Fb%3Fc%3D1%20d");
    // Escaping cannot help an empty id, which would leave a path with no item in it, so all three
    // builders throw.
    EXPECT_EQ(thrownBy([] { itemPath(ProfileCollection::snippets, ""); }), invalid);
    EXPECT_EQ(thrownBy([] { deletePath(ProfileCollection::snippets, "", 3); }), invalid);
    EXPECT_EQ(thrownBy([] { undoPath(""); }), invalid);
}

TEST(ProfileEndpoints, ProfileWriteBodies)
{
    using namespace ProfileEndpoints;
    // The fields already carry revision 1. The revision passed as an argument must replace it, so
    // the body holds 5 and not the stale number.
    Json::object_t fields {{"term", "X"}, {"revision", 1}};
    EXPECT_EQ(itemBody(fields, 5), Json::parse(R"({"term": "X", "revision": 5})"));
    EXPECT_EQ(
        settingsBody({{"dialect", "gulf"}}, 7), Json::parse(R"({"revision": 7, "settings": {"dialect": "gulf"}})"));
    EXPECT_EQ(importFileBody(ImportKind::dictionary, {}, true),
        Json::parse(R"({"kind": "dictionary", "rows": [], "dryRun": true})"));
    EXPECT_EQ(importFileBody(ImportKind::snippets, {Json {{"cue", "a"}}}, false),
        Json::parse(R"({"kind": "snippets", "rows": [{"cue": "a"}], "dryRun": false})"));
    // The argument is JSON text that is parsed and nested under "profile". Only an object at the
    // top level is accepted; an array or a string is refused just like text that does not parse.
    EXPECT_EQ(importLocalBody(R"({"dictionary": ["x"]})"), Json::parse(R"({"profile": {"dictionary": ["x"]}})"));
    for (const char* data : {"[1, 2]", "\"text\"", "not json", ""})
        EXPECT_EQ(thrownBy([data] { importLocalBody(data); }), invalid) << data;

    // A local profile nested 100,000 deep would overflow the stack when the body is written:
    // it is refused like any other local profile over its nesting bound.
    std::string deep = R"({"dictionary": )";
    // The brackets balance, so the text is well-formed and its depth is what gets it refused.
    deep += std::string(100'000, '[') + std::string(100'000, ']') + "}";
    EXPECT_EQ(thrownBy([&deep] { importLocalBody(deep); }), invalid);
    EXPECT_EQ(correctionsBody({{"teh", "the"}, {"a", "b"}}, "com.example.mail"),
        Json::parse(R"({"pairs": [{"from": "teh", "to": "the"}, {"from": "a", "to": "b"}],
                        "appBundleId": "com.example.mail"})"));
}

TEST(ProfileEndpoints, RewriteBodyCarriesEitherTheInstructionOrTheStyle)
{
    RewriteRequest request;
    request.id = "rw-1";
    request.text = "hello there";
    request.choice = StyleChoice {StyleId::formal, true};
    request.protectedWords = {"Zorvi"};
    request.context = AppContext {"com.example.mail", "", std::nullopt, true};

    // The empty window title, the missing site and the context's final true are all left out of
    // the body.
    EXPECT_EQ(ProfileEndpoints::rewriteBody(request), Json::parse(R"({
        "id": "rw-1", "text": "hello there", "protected": ["Zorvi"], "context": {"bundleId": "com.example.mail"},
        "style": "formal", "email": true})"));

    // An empty instruction still counts as one: it displaces style and email although choice is
    // still set. Presence decides, not content, and the same goes for the empty site, which is
    // sent while a missing one is omitted.
    request.instruction = "";
    request.context = AppContext {"org.example.browser", "Inbox", std::string(""), false};
    EXPECT_EQ(ProfileEndpoints::rewriteBody(request), Json::parse(R"({
        "id": "rw-1", "text": "hello there", "protected": ["Zorvi"],
        "context": {"bundleId": "org.example.browser", "windowTitle": "Inbox", "site": ""},
        "instruction": ""})"));
}

TEST(ProfileEndpoints, TransformBodyAndTheOutcomeOfItsErrors)
{
    TransformRequest request {
        "tr-1", "some text", "custom:t9", AppContext {"com.example.notes", "", std::nullopt, true}, {}};
    EXPECT_EQ(ProfileEndpoints::transformBody(request), Json::parse(R"({
        "id": "tr-1", "text": "some text", "transform": "custom:t9", "protected": [],
        "context": {"bundleId": "com.example.notes"}})"));

    // Taking the error by its own type keeps that type inside the exception_ptr, so
    // transformOutcome can tell a ProfileAPIError from a JsonDecodeError.
    auto outcomeOf = [](auto error) { return ProfileEndpoints::transformOutcome(std::make_exception_ptr(error)); };
    EXPECT_EQ(outcomeOf(ProfileAPIError(ProfileAPIError::Validation {"too_long", "Too long"})),
        TransformOutcome(TransformTooLong {}));
    EXPECT_EQ(outcomeOf(ProfileAPIError(ProfileAPIError::Validation {"duplicate", ""})),
        TransformOutcome(TransformFailed {}));
    EXPECT_EQ(
        outcomeOf(ProfileAPIError(ProfileAPIError::UpdateRequired {})), TransformOutcome(TransformUpdateRequired {}));
    // The code "too_long" counts only inside a Validation case; the same code in a ServerError is
    // an ordinary failure.
    EXPECT_EQ(outcomeOf(ProfileAPIError(ProfileAPIError::ServerError {422, "too_long", ""})),
        TransformOutcome(TransformFailed {}));
    EXPECT_EQ(outcomeOf(ProfileAPIError(ProfileAPIError::Unreachable {})), TransformOutcome(TransformFailed {}));
    EXPECT_EQ(outcomeOf(JsonDecodeError("text", "expected a string")), TransformOutcome(TransformFailed {}));
}

TEST(ProfileEndpoints, ReadsTheSuccessAnswers)
{
    using namespace ProfileEndpoints;
    // guard.ok is required, but "missing" may be absent or null, and both read as an empty list.
    EXPECT_EQ(rewritten(R"({"text": "Hi.", "guard": {"ok": true}})"), (Rewritten {"Hi.", true, {}}));
    EXPECT_EQ(rewritten(R"({"text": "Hi.", "guard": {"ok": false, "missing": null}})"), (Rewritten {"Hi.", false, {}}));
    EXPECT_EQ(rewritten(R"({"text": "Hi.", "guard": {"ok": false, "missing": ["Zorvi"]}})"),
        (Rewritten {"Hi.", false, {"Zorvi"}}));
    // The bodies lack the guard, the text, guard.ok and any JSON at all, in that order; none of
    // these has a default.
    for (const char* body : {R"({"text": "Hi."})", R"({"guard": {"ok": true}})", R"({"text": "Hi.", "guard": {}})", ""})
        EXPECT_THROW(rewritten(body), JsonDecodeError) << body;

    // An empty text is a valid answer; only a missing or wrongly typed one is an error.
    EXPECT_EQ(transformedText(R"({"text": ""})"), "");
    EXPECT_THROW(transformedText(R"({"text": 5})"), JsonDecodeError);
    EXPECT_TRUE(styleTargets(R"({"targets": []})").empty());
    EXPECT_THROW(styleTargets("{}"), JsonDecodeError);
    EXPECT_TRUE(learnedItems(R"({"learned": []})").empty());
    EXPECT_THROW(learnedItems(R"({"learned": [{}]})"), JsonDecodeError);
}

TEST(ProfileEndpoints, AccountDeletionAnswerNeedsABooleanOfAnyValue)
{
    // Only the shape is checked: false passes like true, while the string "true" and null do not.
    for (const char* body : {R"({"deleted": true})", R"({"deleted": false})"})
        EXPECT_NO_THROW(ProfileEndpoints::confirmDeleted(body)) << body;
    for (const char* body : {"{}", R"({"deleted": "true"})", R"({"deleted": null})", R"([true])", ""})
        EXPECT_THROW(ProfileEndpoints::confirmDeleted(body), JsonDecodeError) << body;
}

TEST(ProfileEndpoints, ResultValuedAnswers)
{
    using namespace ProfileEndpoints;
    const char* profile = R"({"archetype": "a", "catchphrase": "c", "mostCorrectedWord": "w", "mostActiveTime": "t"})";
    struct VoiceCase {
        int status;
        const char* body;
        VoiceProfileResult result;
    };
    // The body is read only at exactly 200, so a complete profile under 201 or 500 still fails. At
    // 200 all four fields are needed: the archetype alone is not enough.
    const VoiceCase voiceCases[] = {
        {200, profile, VoiceProfileReady {{"a", "c", "w", "t"}}},
        {200, R"({"archetype": "a"})", VoiceProfileFailed {}},
        {201, profile, VoiceProfileFailed {}},
        {403, "", VoiceProfileLocked {}},
        {429, "", VoiceProfileRateLimited {}},
        {500, profile, VoiceProfileFailed {}},
    };
    for (const auto& c : voiceCases)
        EXPECT_EQ(voiceProfile(c.status, c.body), c.result) << c.status << c.body;

    struct ClaimCase {
        int status;
        const char* body;
        std::optional<bool> claimed;
    };
    // Empty and false differ: false is the server's readable answer, empty means there was no
    // usable answer. Callers must test for a value before reading it.
    const ClaimCase claimCases[] = {
        {200, R"({"claimed": true})", true},
        {200, R"({"claimed": false})", false},
        {200, "{}", std::nullopt},
        {200, R"({"claimed": 1})", std::nullopt},
        {409, R"({"claimed": true})", std::nullopt},
    };
    for (const auto& c : claimCases)
        EXPECT_EQ(milestoneClaim(c.status, c.body), c.claimed) << c.status << c.body;

    EXPECT_EQ(exportStatus(200, R"({"status": "building"})"), ExportStatus(ExportBuilding {}));
    // Unlike voiceProfile, which refuses 201, exportStatus also reads the body under a 204.
    EXPECT_EQ(exportStatus(204, R"({"status": "none"})"), ExportStatus(ExportNone {}));
    EXPECT_EQ(exportStatus(200, ""), std::nullopt);
    EXPECT_EQ(exportStatus(404, R"({"status": "none"})"), std::nullopt);
    EXPECT_EQ(exportRequest(409, R"({"error": {"code": "export_in_progress", "message": "busy"}})"),
        ExportRequestAnswer::inProgress);
    // Without a message the error body does not decode, so its code is not seen and the conflict
    // counts as a plain failure.
    EXPECT_EQ(exportRequest(409, R"({"error": {"code": "export_in_progress"}})"), ExportRequestAnswer::failed);
}

TEST(ErrorBody, NeedsBothCodeAndMessage)
{
    // The message has to be present and a string, but it may be empty. Both fields must sit under
    // "error"; at the top level they are ignored.
    EXPECT_EQ(ErrorBody::decode(R"({"error": {"code": "account_deleted", "message": ""}})"),
        (ErrorBody {"account_deleted", ""}));
    for (const char* body : {"", "{}", R"({"error": {"code": "x"}})", R"({"error": {"code": 1, "message": "m"}})",
             R"({"code": "x", "message": "m"})"})
        EXPECT_EQ(ErrorBody::decode(body), std::nullopt) << body;
}

} // namespace
} // namespace zorvi
