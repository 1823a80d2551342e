/*
 * Implements the service calls of ProfileClient, one coroutine for each. They share one path:
 * build a request, add a JSON body where one is needed, await the exchange, and turn status and
 * bytes into a typed result. Most go through onlyOk and let failures reach the awaiting caller as
 * exceptions. The export, support, voice profile and milestone calls instead catch ProfileAPIError
 * and answer with a value that stands for failure.
 */
#include "Service/ProfileClient.h"

#include "Service/ProfileEndpoints.h"
#include "Service/RequestCancel.h"
#include "Settings/ExportDownloadFile.h"
#include "Settings/ProfileAPIError.h"
#include "Support/JsonRead.h"
#include "Support/QtBytes.h"

namespace zorvi::app {

namespace {

// Sets the header and the bytes together. A QNetworkRequest carries headers but no body, so the
// bytes travel beside it in the Request.
void setBody(QNetworkRequest& request, QByteArray& body, const QByteArray& contentType, QByteArray bytes)
{
    request.setRawHeader("Content-Type", contentType);
    body = std::move(bytes);
}

// Only 200 is success: every other status is the service's error.
template <typename Read> auto onlyOk(int status, const QByteArray& data, Read&& read)
{
    // Even another success status such as 204 throws here, before the reader sees the body.
    if (status != 200)
        throw ProfileAPIError::from(status, textOf(data));
    // The reader gets a view into `data`, so what it returns must not point into the text.
    return read(textOf(data));
}

// Fits any record with a static fromJson to the reader that onlyOk expects, as in
// decoded<ProfileView>.
template <typename Record> Record decoded(std::string_view body)
{
    return JsonRead::decode(body, Record::fromJson);
}

} // namespace

QCoro::Task<ProfileView> ProfileClient::get()
{
    Answer answer = co_await exchange(makeRequest("/v1/profile", "GET", 5));
    co_return onlyOk(answer.status, answer.data, decoded<ProfileView>);
}

// The revision the change is based on goes in the body beside the settings, and the answer is a
// whole ProfileView, not just the changed part.
QCoro::Task<ProfileView> ProfileClient::patchSettings(Json::object_t settings, std::int64_t revision)
{
    Request request = makeRequest("/v1/profile/settings", "PATCH", 5);
    setBody(request.request, request.body, "application/json",
        QByteArray::fromStdString(dumpJson(ProfileEndpoints::settingsBody(settings, revision))));
    Answer answer = co_await exchange(std::move(request));
    co_return onlyOk(answer.status, answer.data, decoded<ProfileView>);
}

// The collection only chooses the path; the fields and the revision share the same body form as in
// edit.
QCoro::Task<ProfileView> ProfileClient::add(ProfileCollection collection, Json::object_t fields, std::int64_t revision)
{
    Request request = makeRequest(ProfileEndpoints::collectionPath(collection), "POST", 5);
    setBody(request.request, request.body, "application/json",
        QByteArray::fromStdString(dumpJson(ProfileEndpoints::itemBody(std::move(fields), revision))));
    Answer answer = co_await exchange(std::move(request));
    co_return onlyOk(answer.status, answer.data, decoded<ProfileView>);
}

// The arguments are taken by value so that they live in the coroutine's frame: a reference could
// outlive the caller's object once the exchange suspends.
QCoro::Task<ProfileView> ProfileClient::edit(
    ProfileCollection collection, std::string id, Json::object_t fields, std::int64_t revision)
{
    Request request = makeRequest(ProfileEndpoints::itemPath(collection, id), "PATCH", 5);
    setBody(request.request, request.body, "application/json",
        QByteArray::fromStdString(dumpJson(ProfileEndpoints::itemBody(std::move(fields), revision))));
    Answer answer = co_await exchange(std::move(request));
    co_return onlyOk(answer.status, answer.data, decoded<ProfileView>);
}

// This request has no body, so the revision travels in the path with the collection and the id.
QCoro::Task<ProfileView> ProfileClient::remove(ProfileCollection collection, std::string id, std::int64_t revision)
{
    Answer answer = co_await exchange(makeRequest(ProfileEndpoints::deletePath(collection, id, revision), "DELETE", 5));
    co_return onlyOk(answer.status, answer.data, decoded<ProfileView>);
}

QCoro::Task<ProfileView> ProfileClient::undo(std::string recentId)
{
    Request request = makeRequest(ProfileEndpoints::undoPath(recentId), "POST", 5);
    // There is nothing to say beyond the path, so the body is an empty JSON object.
    setBody(request.request, request.body, "application/json", "{}");
    Answer answer = co_await exchange(std::move(request));
    co_return onlyOk(answer.status, answer.data, decoded<ProfileView>);
}

// A dry run takes the same route and gives the same kind of answer; the flag in the body is the
// only difference.
QCoro::Task<ImportFileAnswer> ProfileClient::importFile(ImportKind kind, std::vector<Json> rows, bool dryRun)
{
    Request request = makeRequest("/v1/profile/import-file", "POST", 20);
    setBody(request.request, request.body, "application/json",
        QByteArray::fromStdString(dumpJson(ProfileEndpoints::importFileBody(kind, rows, dryRun))));
    Answer answer = co_await exchange(std::move(request));
    co_return onlyOk(answer.status, answer.data, decoded<ImportFileAnswer>);
}

QCoro::Task<ImportCounts> ProfileClient::importLocal(Bytes data)
{
    // Views the bytes as text without copying them. The view stays valid because `data` belongs to
    // this coroutine.
    Json body
        = ProfileEndpoints::importLocalBody(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    Request request = makeRequest("/v1/profile/import", "POST", 20);
    setBody(request.request, request.body, "application/json", QByteArray::fromStdString(dumpJson(body)));
    Answer answer = co_await exchange(std::move(request));
    co_return onlyOk(answer.status, answer.data, [](std::string_view bytes) {
        auto counts = ImportCounts::fromJson(JsonRead::parse(bytes));
        // ImportCounts::fromJson gives an empty optional for JSON of the wrong shape, so this
        // turns that into an exception, and the caller never gets made-up zero counts.
        if (!counts)
            throw JsonDecodeError({}, "not import counts");
        return *counts;
    });
}

QCoro::Task<SpellingPresetLists> ProfileClient::presets()
{
    Answer answer = co_await exchange(makeRequest("/v1/spelling-presets", "GET", 5));
    co_return onlyOk(answer.status, answer.data, decoded<SpellingPresetLists>);
}

QCoro::Task<std::vector<StyleTarget>> ProfileClient::styleTargets()
{
    Answer answer = co_await exchange(makeRequest("/v1/style-targets", "GET", 5));
    // The reader here is a function of ProfileEndpoints, because the result is a list and not a
    // record with its own fromJson.
    co_return onlyOk(answer.status, answer.data, ProfileEndpoints::styleTargets);
}

// Sends the pairs together with the application they were made in, and gives back the items read
// from the answer.
QCoro::Task<std::vector<RecentItem>> ProfileClient::sendCorrections(
    std::vector<CorrectionPair> pairs, std::string appBundleId)
{
    Request request = makeRequest("/v1/learning/corrections", "POST", 5);
    setBody(request.request, request.body, "application/json",
        QByteArray::fromStdString(dumpJson(ProfileEndpoints::correctionsBody(pairs, appBundleId))));
    Answer answer = co_await exchange(std::move(request));
    co_return onlyOk(answer.status, answer.data, ProfileEndpoints::learnedItems);
}

QCoro::Task<AccountInfo> ProfileClient::account()
{
    Answer answer = co_await exchange(makeRequest("/v1/account", "GET", 5));
    co_return onlyOk(answer.status, answer.data, decoded<AccountInfo>);
}

// The epoch is handed on to the exchange; an empty one accepts any epoch.
QCoro::Task<void> ProfileClient::deleteAccount(std::optional<int> expectEpoch)
{
    Answer answer = co_await exchange(makeRequest("/v1/account", "DELETE", 20), expectEpoch);
    // The task carries no value: a normal end means status 200 and a body that confirmDeleted
    // accepted, and anything else leaves as an exception.
    onlyOk(answer.status, answer.data, ProfileEndpoints::confirmDeleted);
}

QCoro::Task<Rewritten> ProfileClient::rewrite(RewriteRequest rewriteRequest, std::shared_ptr<RequestCancel> cancel)
{
    Request request = makeRequest("/v1/rewrite", "POST", 20);
    setBody(request.request, request.body, "application/json",
        QByteArray::fromStdString(dumpJson(ProfileEndpoints::rewriteBody(rewriteRequest))));
    // No epoch is expected here. The cancel object is handed to the exchange, the one call in
    // which this coroutine waits.
    Answer answer = co_await exchange(std::move(request), std::nullopt, std::move(cancel));
    co_return onlyOk(answer.status, answer.data, ProfileEndpoints::rewritten);
}

QCoro::Task<InsightsResponse> ProfileClient::insights()
{
    Answer answer = co_await exchange(makeRequest("/v1/insights", "GET", 10));
    co_return onlyOk(answer.status, answer.data, decoded<InsightsResponse>);
}

// Uses the same path as rewrite; the body and the reader make the difference.
QCoro::Task<std::string> ProfileClient::transform(TransformRequest transformRequest)
{
    Request request = makeRequest("/v1/rewrite", "POST", 80);
    setBody(request.request, request.body, "application/json",
        QByteArray::fromStdString(dumpJson(ProfileEndpoints::transformBody(transformRequest))));
    Answer answer = co_await exchange(std::move(request));
    co_return onlyOk(answer.status, answer.data, ProfileEndpoints::transformedText);
}

QCoro::Task<std::optional<ExportStatus>> ProfileClient::exportStatus()
{
    try {
        Answer answer = co_await exchange(makeRequest("/v1/export", "GET", 10));
        // Does not go through onlyOk: the reader gets the status as well, so statuses other than
        // 200 can have a meaning of their own.
        co_return ProfileEndpoints::exportStatus(answer.status, textOf(answer.data));
    } catch (const ProfileAPIError&) {
        // Covers only ProfileAPIError; another kind of exception still reaches the caller.
        co_return std::nullopt;
    }
}

QCoro::Task<ExportRequestAnswer> ProfileClient::requestExport()
{
    Request request = makeRequest("/v1/export", "POST", 15);
    setBody(request.request, request.body, "application/json", "{}");
    try {
        Answer answer = co_await exchange(std::move(request));
        // The status is read together with the body, as in exportStatus, and the failed value
        // below stands for an exchange that threw ProfileAPIError.
        co_return ProfileEndpoints::exportRequest(answer.status, textOf(answer.data));
    } catch (const ProfileAPIError&) {
        co_return ExportRequestAnswer::failed;
    }
}

QCoro::Task<bool> ProfileClient::downloadExport(QString destination)
{
    try {
        // Calls authorized itself, not exchange, because the answer is wanted as a file whose path
        // comes back in `sent`, not as bytes in memory.
        Sent sent = co_await authorized(makeRequest("/v1/export/download", "GET", 600), std::nullopt, true, nullptr);
        // The status goes along with both paths, so the decision whether the download counts is
        // made in place, and its verdict is the result.
        co_return ExportDownloadFile::place(sent.status, sent.file.toStdString(), destination.toStdString());
    } catch (const ProfileAPIError&) {
        co_return false;
    }
}

// The message builds its own JSON and is given the application's version from the options to do
// so.
QCoro::Task<SupportAnswer> ProfileClient::sendSupport(SupportMessage message)
{
    Request request = makeRequest("/v1/support", "POST", 15);
    setBody(request.request, request.body, "application/json",
        QByteArray::fromStdString(message.jsonBody(m_options.version())));
    try {
        Answer answer = co_await exchange(std::move(request));
        // The status alone decides the answer; the body is not read.
        co_return supportAnswer(answer.status);
    } catch (const ProfileAPIError& error) {
        // Being signed out is kept apart from the other failures, so that the caller can tell the
        // two cases from each other.
        co_return error.as<ProfileAPIError::SignedOut>() ? SupportAnswer::signedOut : SupportAnswer::failed;
    }
}

QCoro::Task<VoiceProfileResult> ProfileClient::voiceProfile(VoiceProfileRequest voiceRequest)
{
    Request request = makeRequest("/v1/insights/voice-profile", "POST", 75);
    setBody(
        request.request, request.body, "application/json", QByteArray::fromStdString(dumpJson(voiceRequest.json())));
    try {
        Answer answer = co_await exchange(std::move(request));
        co_return ProfileEndpoints::voiceProfile(answer.status, textOf(answer.data));
    } catch (const ProfileAPIError&) {
        // An exchange that throws ProfileAPIError becomes an ordinary result value, so callers
        // handle it beside the other results.
        co_return VoiceProfileFailed {};
    }
}

// Has three outcomes: true or false as read from the service's answer, and nothing when the
// exchange failed with ProfileAPIError. A caller must not take nothing for false.
QCoro::Task<std::optional<bool>> ProfileClient::claimMilestone(Milestone milestone)
{
    Request request = makeRequest("/v1/insights/milestone", "POST", 15);
    setBody(request.request, request.body, "application/json",
        QByteArray::fromStdString(dumpJson(ProfileEndpoints::claimBody(milestone))));
    try {
        Answer answer = co_await exchange(std::move(request));
        co_return ProfileEndpoints::milestoneClaim(answer.status, textOf(answer.data));
    } catch (const ProfileAPIError&) {
        co_return std::nullopt;
    }
}

} // namespace zorvi::app
