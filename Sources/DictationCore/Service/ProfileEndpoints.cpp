/*
 * Composes the paths and JSON bodies of the REST endpoints outside the history and turns their
 * answers into records. Every id placed in a path goes through `idSegment`, and the rewrite and
 * transform bodies share `contextBody`. The readers come in two kinds: those given only a body
 * throw on an unexpected one and rely on the caller to have dealt with the status, while those
 * given a status judge it themselves before they trust the body as a record.
 */
#include "Service/ProfileEndpoints.h"

#include "History/HistoryApiResult.h"
#include "ProfileImport/LocalProfileFile.h"
#include "Profile/ProfileAPIError.h"
#include "Support/JsonField.h"
#include "Support/JsonRead.h"
#include "Support/Url.h"
#include "Wire/ErrorBody.h"

#include <nlohmann/json.hpp>

namespace zorvi::ProfileEndpoints {

namespace {

ProfileAPIError invalidRequest()
{
    return ProfileAPIError(ProfileAPIError::Validation {"invalid", ""});
}

// The unreserved characters of a URL stay as they are.
constexpr std::string_view unreserved = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";

std::string idSegment(std::string_view id)
{
    if (id.empty())
        throw invalidRequest();
    // An id "a/b" becomes "a%2Fb" and so remains one path segment.
    return Url::percentEncode(id, unreserved);
}

} // namespace

std::string collectionPath(ProfileCollection collection)
{
    return "/v1/profile/" + toRawString(collection);
}

std::string itemPath(ProfileCollection collection, std::string_view id)
{
    return collectionPath(collection) + "/" + idSegment(id);
}

std::string deletePath(ProfileCollection collection, std::string_view id, std::int64_t revision)
{
    // The revision travels in the query here, whereas `settingsBody` and `itemBody` carry it
    // inside the JSON.
    return itemPath(collection, id) + "?revision=" + std::to_string(revision);
}

std::string undoPath(std::string_view recentId)
{
    return "/v1/learning/" + idSegment(recentId) + "/undo";
}

Json settingsBody(const Json::object_t& settings, std::int64_t revision)
{
    return Json {{"revision", revision}, {"settings", settings}};
}

Json itemBody(Json::object_t fields, std::int64_t revision)
{
    // `fields` is the function's own copy, so overwriting the key leaves the caller's map as it
    // was.
    fields["revision"] = revision;
    return Json(std::move(fields));
}

Json importFileBody(ImportKind kind, const std::vector<Json>& rows, bool dryRun)
{
    return Json {{"kind", toRawString(kind)}, {"rows", rows}, {"dryRun", dryRun}};
}

Json importLocalBody(std::string_view data)
{
    // An unreadable profile is refused here, before a request body exists, with the same error an
    // empty id gives.
    auto profile = LocalProfileFile::decode(data);
    if (!profile)
        throw invalidRequest();
    return Json {{"profile", std::move(*profile)}};
}

Json correctionsBody(const std::vector<CorrectionPair>& pairs, std::string_view appId)
{
    // Started as an array explicitly: a default Json value is null, and with no pairs it would be
    // sent as null instead of [].
    Json list = Json::array();
    for (const auto& pair : pairs)
        list.push_back(pair.toJson());
    return Json {{"pairs", std::move(list)}, {"appBundleId", appId}};
}

Json contextBody(const AppContext& context)
{
    Json body {{"bundleId", context.appId}};
    // An empty title is left out rather than sent as "", while `site` depends only on being
    // present, so an empty site would still be sent.
    if (!context.windowTitle.empty())
        body["windowTitle"] = context.windowTitle;
    if (context.site)
        body["site"] = *context.site;
    return body;
}

Json rewriteBody(const RewriteRequest& request)
{
    Json body {
        {"id", request.id},
        {"text", request.text},
        {"protected", request.protectedWords},
        {"context", contextBody(request.context)},
    };
    if (request.instruction) {
        body["instruction"] = *request.instruction;
    } else {
        body["style"] = toRawString(request.choice.style);
        body["email"] = request.choice.email;
    }
    return body;
}

Json transformBody(const TransformRequest& request)
{
    return Json {
        {"id", request.id},
        {"text", request.text},
        {"transform", request.transform},
        {"protected", request.protectedWords},
        {"context", contextBody(request.context)},
    };
}

// Rethrows the stored exception to recover its type, since an exception_ptr cannot be inspected
// directly. The pointer must hold an exception: rethrowing a null one is undefined behaviour.
TransformOutcome transformOutcome(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ProfileAPIError& apiError) {
        // A validation error with a different code matches neither test and leaves the handler
        // normally, reaching the `TransformFailed` at the end.
        if (const auto* validation = apiError.as<ProfileAPIError::Validation>();
            validation && validation->code == "too_long")
            return TransformTooLong {};
        if (apiError.as<ProfileAPIError::UpdateRequired>())
            return TransformUpdateRequired {};
    } catch (...) {
        // Any other error is a failure like the rest.
    }
    return TransformFailed {};
}

Json claimBody(const Milestone& milestone)
{
    return milestone.toJson();
}

std::vector<RecentItem> learnedItems(std::string_view body)
{
    // The list itself is required: a body without "learned" throws, so it cannot be mistaken for
    // an empty list.
    return JsonRead::decode(body, [](const Json& value) {
        return JsonRead::required(value, "learned", JsonRead::arrayOf(RecentItem::fromJson));
    });
}

std::vector<StyleTarget> styleTargets(std::string_view body)
{
    return JsonRead::decode(body, [](const Json& value) {
        return JsonRead::required(value, "targets", JsonRead::arrayOf(StyleTarget::fromJson));
    });
}

Rewritten rewritten(std::string_view body)
{
    return JsonRead::decode(body, [](const Json& value) {
        using namespace JsonRead;
        // "guard" and "text" sit side by side in the body. The record is therefore built from the
        // guard object with an empty text, which is filled from the outer object afterwards.
        auto guard = required(value, "guard", [](const Json& object) {
            // "missing" may be absent or null.
            return Rewritten {{}, required(object, "ok", asBool),
                optional(object, "missing", asStrings).value_or(std::vector<std::string> {})};
        });
        guard.text = required(value, "text", asString);
        return guard;
    });
}

std::string transformedText(std::string_view body)
{
    return JsonRead::decode(
        body, [](const Json& value) { return JsonRead::required(value, "text", JsonRead::asString); });
}

void confirmDeleted(std::string_view body)
{
    // The value is not looked at: the service reports a failed deletion with an error status.
    JsonRead::decode(body, [](const Json& value) { return JsonRead::required(value, "deleted", JsonRead::asBool); });
}

std::optional<ExportStatus> exportStatus(int status, std::string_view body)
{
    // Success is judged by the classification the history endpoints use, which is given the body's
    // error code as well as the status.
    if (historyApiResult(status, ErrorBody::errorCode(body)) != HistoryApiResult::ok)
        return std::nullopt;
    return decodeExportStatus(body);
}

ExportRequestAnswer exportRequest(int status, std::string_view body)
{
    return exportRequestAnswer(status, ErrorBody::errorCode(body));
}

VoiceProfileResult voiceProfile(int status, std::string_view body)
{
    // Any status but exactly 200 counts as a refusal, so even a 204 never reaches the decoder.
    if (status != 200)
        return voiceProfileRefusal(status);
    try {
        return VoiceProfileReady {JsonRead::decode(body, VoiceProfile::fromJson)};
    } catch (const JsonDecodeError&) {
        return VoiceProfileFailed {};
    }
}

std::optional<bool> milestoneClaim(int status, std::string_view body)
{
    if (status != 200)
        return std::nullopt;
    auto parsed = parseJson(body);
    if (!parsed)
        return std::nullopt;
    // Nothing and false are different answers. A caller must look at the value inside, because an
    // optional that holds false still tests as true.
    return JsonField::boolean(*parsed, "claimed");
}

} // namespace zorvi::ProfileEndpoints
