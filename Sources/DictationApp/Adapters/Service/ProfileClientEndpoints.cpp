/*
 * Sends the profile, account, learning, insights, rewrite, export and support calls to the service
 * and turns the answers into typed values. A call builds a Request from a path, a verb and a
 * timeout in seconds, sets a JSON body where one is needed, awaits `exchange`, and has the answer
 * read on a worker thread. Two styles of failure live side by side: the calls that read through
 * `onlyOk` let ProfileAPIError reach the caller, while the export, support, voice profile and
 * milestone calls catch it and return a value that stands for failure. Exceptions of other types
 * leave both kinds.
 */
#include "Adapters/Service/ProfileClient.h"

#include "Profile/ProfileAPIError.h"
#include "Service/ProfileEndpoints.h"
#include "Adapters/Service/RequestCancel.h"
#include "DataExport/ExportDownloadFile.h"
#include "Support/JsonRead.h"
#include "QtSupport/OffMainThread.h"
#include "QtSupport/QtBytes.h"

#include <nlohmann/json.hpp>

namespace zorvi::app {

namespace {

// QNetworkRequest carries headers but no payload, so the bytes go into the separate `body`.
// Callers pass two members of one Request and must do so before moving that Request into
// `exchange`.
void setBody(QNetworkRequest& request, QByteArray& body, const QByteArray& contentType, QByteArray bytes)
{
    request.setRawHeader("Content-Type", contentType);
    body = std::move(bytes);
}

// Reads the answer on a worker thread, so that a large one never holds up the
// interface; `read` gets the status and the body.
template <typename Read> auto decodedOffMain(int status, QByteArray data, Read read)
{
    // The job owns the bytes and the reader, so neither depends on the caller's Answer after this
    // returns.
    return OffMainThread(
        [status, data = std::move(data), read = std::move(read)] { return read(status, textOf(data)); });
}

// Only 200 is success: every other status is the service's error.
template <typename Read> auto onlyOk(Read read)
{
    // The status is tested before the body is read, so `read` never has to cope with an error
    // body. A 201 or 204 throws here just as a 404 does, which is why calls with other meaningful
    // statuses pass their reader without this wrapper.
    return [read = std::move(read)](int status, std::string_view body) {
        if (status != 200)
            throw ProfileAPIError::from(status, body);
        return read(body);
    };
}

// Gives a record's `fromJson` the plain body-to-value shape that `onlyOk` expects, so
// `decoded<AccountInfo>` can be passed as a function.
template <typename Record> Record decoded(std::string_view body)
{
    return JsonRead::decode(body, Record::fromJson);
}

} // namespace

QCoro::Task<ProfileView> ProfileClient::get()
{
    Answer answer = co_await exchange(makeRequest("/v1/profile", "GET", 5));
    // The status is copied and the body moved out, so `answer.data` must not be used after this
    // line. The same holds in the calls below.
    auto reading = decodedOffMain(answer.status, std::move(answer.data), onlyOk(decoded<ProfileView>));
    co_return co_await reading;
}

// The revision travels inside the body next to the settings, and the answer is read as a whole
// ProfileView, as in `get`.
QCoro::Task<ProfileView> ProfileClient::patchSettings(Json::object_t settings, std::int64_t revision)
{
    Request request = makeRequest("/v1/profile/settings", "PATCH", 5);
    setBody(request.request, request.body, "application/json",
        QByteArray::fromStdString(dumpJson(ProfileEndpoints::settingsBody(settings, revision))));
    Answer answer = co_await exchange(std::move(request));
    auto reading = decodedOffMain(answer.status, std::move(answer.data), onlyOk(decoded<ProfileView>));
    co_return co_await reading;
}

// The collection picks the path. `fields` is moved into the body, so it is spent once the request
// is built.
QCoro::Task<ProfileView> ProfileClient::add(ProfileCollection collection, Json::object_t fields, std::int64_t revision)
{
    Request request = makeRequest(ProfileEndpoints::collectionPath(collection), "POST", 5);
    setBody(request.request, request.body, "application/json",
        QByteArray::fromStdString(dumpJson(ProfileEndpoints::itemBody(std::move(fields), revision))));
    Answer answer = co_await exchange(std::move(request));
    auto reading = decodedOffMain(answer.status, std::move(answer.data), onlyOk(decoded<ProfileView>));
    co_return co_await reading;
}

// Uses the same body builder as `add`; what makes it an edit is the item's path and the PATCH
// verb.
QCoro::Task<ProfileView> ProfileClient::edit(
    ProfileCollection collection, std::string id, Json::object_t fields, std::int64_t revision)
{
    Request request = makeRequest(ProfileEndpoints::itemPath(collection, id), "PATCH", 5);
    setBody(request.request, request.body, "application/json",
        QByteArray::fromStdString(dumpJson(ProfileEndpoints::itemBody(std::move(fields), revision))));
    Answer answer = co_await exchange(std::move(request));
    auto reading = decodedOffMain(answer.status, std::move(answer.data), onlyOk(decoded<ProfileView>));
    co_return co_await reading;
}

// This request has no body, so the revision goes into the path together with the collection and
// the id.
QCoro::Task<ProfileView> ProfileClient::remove(ProfileCollection collection, std::string id, std::int64_t revision)
{
    Answer answer = co_await exchange(makeRequest(ProfileEndpoints::deletePath(collection, id, revision), "DELETE", 5));
    auto reading = decodedOffMain(answer.status, std::move(answer.data), onlyOk(decoded<ProfileView>));
    co_return co_await reading;
}

// Takes no revision, unlike the other changes: the recent item's id in the path is all that is
// sent.
QCoro::Task<ProfileView> ProfileClient::undo(std::string recentId)
{
    Request request = makeRequest(ProfileEndpoints::undoPath(recentId), "POST", 5);
    // An empty JSON object keeps the body valid for the declared content type.
    setBody(request.request, request.body, "application/json", "{}");
    Answer answer = co_await exchange(std::move(request));
    auto reading = decodedOffMain(answer.status, std::move(answer.data), onlyOk(decoded<ProfileView>));
    co_return co_await reading;
}

// `dryRun` is passed on in the body and changes nothing on this side: both cases use the same path
// and decode the same kind of answer. The timeout is 20 seconds, against 5 for single edits.
QCoro::Task<ImportFileAnswer> ProfileClient::importFile(ImportKind kind, std::vector<Json> rows, bool dryRun)
{
    Request request = makeRequest("/v1/profile/import-file", "POST", 20);
    setBody(request.request, request.body, "application/json",
        QByteArray::fromStdString(dumpJson(ProfileEndpoints::importFileBody(kind, rows, dryRun))));
    Answer answer = co_await exchange(std::move(request));
    auto reading = decodedOffMain(answer.status, std::move(answer.data), onlyOk(decoded<ImportFileAnswer>));
    co_return co_await reading;
}

QCoro::Task<ImportCounts> ProfileClient::importLocal(Bytes data)
{
    // Views the bytes as text without copying them. `data` is a by-value parameter and so lives in
    // the coroutine's frame, which keeps the view valid while the body is built.
    Json body
        = ProfileEndpoints::importLocalBody(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    Request request = makeRequest("/v1/profile/import", "POST", 20);
    setBody(request.request, request.body, "application/json", QByteArray::fromStdString(dumpJson(body)));
    Answer answer = co_await exchange(std::move(request));
    // Uses its own reader because `fromJson` can come back empty here.
    auto reading = decodedOffMain(answer.status, std::move(answer.data), onlyOk([](std::string_view bytes) {
        auto counts = ImportCounts::fromJson(JsonRead::parse(bytes));
        // An answer with status 200 that holds no counts becomes a decoding error, so the caller
        // never takes it for an import of nothing.
        if (!counts)
            throw JsonDecodeError({}, "not import counts");
        return *counts;
    }));
    co_return co_await reading;
}

QCoro::Task<SpellingPresetLists> ProfileClient::presets()
{
    Answer answer = co_await exchange(makeRequest("/v1/spelling-presets", "GET", 5));
    auto reading = decodedOffMain(answer.status, std::move(answer.data), onlyOk(decoded<SpellingPresetLists>));
    co_return co_await reading;
}

QCoro::Task<std::vector<StyleTarget>> ProfileClient::styleTargets()
{
    Answer answer = co_await exchange(makeRequest("/v1/style-targets", "GET", 5));
    // The endpoint's own function serves as the reader, since the result is a list and has no
    // `fromJson` for `decoded` to call.
    auto reading = decodedOffMain(answer.status, std::move(answer.data), onlyOk(ProfileEndpoints::styleTargets));
    co_return co_await reading;
}

// The pairs and the app id go into one body; the answer is the list of items read by
// `learnedItems`.
QCoro::Task<std::vector<RecentItem>> ProfileClient::sendCorrections(
    std::vector<CorrectionPair> pairs, std::string appId)
{
    Request request = makeRequest("/v1/learning/corrections", "POST", 5);
    setBody(request.request, request.body, "application/json",
        QByteArray::fromStdString(dumpJson(ProfileEndpoints::correctionsBody(pairs, appId))));
    Answer answer = co_await exchange(std::move(request));
    auto reading = decodedOffMain(answer.status, std::move(answer.data), onlyOk(ProfileEndpoints::learnedItems));
    co_return co_await reading;
}

QCoro::Task<AccountInfo> ProfileClient::account()
{
    Answer answer = co_await exchange(makeRequest("/v1/account", "GET", 5));
    auto reading = decodedOffMain(answer.status, std::move(answer.data), onlyOk(decoded<AccountInfo>));
    co_return co_await reading;
}

// `expectEpoch` goes straight to `exchange`; an empty value sets no expectation. A 200 alone does
// not settle the deletion, as `confirmDeleted` still reads the body.
QCoro::Task<void> ProfileClient::deleteAccount(std::optional<int> expectEpoch)
{
    Answer answer = co_await exchange(makeRequest("/v1/account", "DELETE", 20), expectEpoch);
    auto reading = decodedOffMain(answer.status, std::move(answer.data), onlyOk(ProfileEndpoints::confirmDeleted));
    // Awaited although there is no value, because the status check and the confirmation both run
    // inside this job.
    co_await reading;
}

// `cancel` lets the starter abort the request in flight. The call then ends like one that could
// not reach the service, so it needs no result of its own for that case.
QCoro::Task<Rewritten> ProfileClient::rewrite(RewriteRequest rewriteRequest, std::shared_ptr<RequestCancel> cancel)
{
    Request request = makeRequest("/v1/rewrite", "POST", 20);
    setBody(request.request, request.body, "application/json",
        QByteArray::fromStdString(dumpJson(ProfileEndpoints::rewriteBody(rewriteRequest))));
    Answer answer = co_await exchange(std::move(request), std::nullopt, std::move(cancel));
    auto reading = decodedOffMain(answer.status, std::move(answer.data), onlyOk(ProfileEndpoints::rewritten));
    co_return co_await reading;
}

QCoro::Task<InsightsResponse> ProfileClient::insights()
{
    Answer answer = co_await exchange(makeRequest("/v1/insights", "GET", 10));
    auto reading = decodedOffMain(answer.status, std::move(answer.data), onlyOk(decoded<InsightsResponse>));
    co_return co_await reading;
}

// Posts to the same path as `rewrite` but with another body and reader, no cancel handle, and 80
// seconds instead of 20.
QCoro::Task<std::string> ProfileClient::transform(TransformRequest transformRequest)
{
    Request request = makeRequest("/v1/rewrite", "POST", 80);
    setBody(request.request, request.body, "application/json",
        QByteArray::fromStdString(dumpJson(ProfileEndpoints::transformBody(transformRequest))));
    Answer answer = co_await exchange(std::move(request));
    auto reading = decodedOffMain(answer.status, std::move(answer.data), onlyOk(ProfileEndpoints::transformedText));
    co_return co_await reading;
}

QCoro::Task<std::optional<ExportStatus>> ProfileClient::exportStatus()
{
    try {
        Answer answer = co_await exchange(makeRequest("/v1/export", "GET", 10));
        // No `onlyOk` here: the reader gets the status as well, so a status other than 200 can
        // still be an answer rather than an exception.
        auto reading = decodedOffMain(answer.status, std::move(answer.data), ProfileEndpoints::exportStatus);
        co_return co_await reading;
    } catch (const ProfileAPIError&) {
        co_return std::nullopt;
    }
}

QCoro::Task<ExportRequestAnswer> ProfileClient::requestExport()
{
    // Built before the `try`, so only failures from the exchange and the reading turn into
    // `failed`.
    Request request = makeRequest("/v1/export", "POST", 15);
    setBody(request.request, request.body, "application/json", "{}");
    try {
        Answer answer = co_await exchange(std::move(request));
        auto reading = decodedOffMain(answer.status, std::move(answer.data), ProfileEndpoints::exportRequest);
        co_return co_await reading;
    } catch (const ProfileAPIError&) {
        co_return ExportRequestAnswer::failed;
    }
}

// The answer arrives as a file instead of a byte array, so this goes through `authorized` and not
// `exchange`. The timeout is 600 seconds, ten minutes, to leave room for a large download.
QCoro::Task<bool> ProfileClient::downloadExport(QString destination)
{
    try {
        Sent sent = co_await authorized(makeRequest("/v1/export/download", "GET", 600), std::nullopt, true, nullptr);
        // The status is not tested here: `place` receives it with both paths, and its result is
        // the result of the call.
        co_return ExportDownloadFile::place(sent.status, sent.file.toStdString(), destination.toStdString());
    } catch (const ProfileAPIError&) {
        co_return false;
    }
}

// Only the status of the answer counts; the body is never decoded, so no worker thread is needed.
QCoro::Task<SupportAnswer> ProfileClient::sendSupport(SupportMessage message)
{
    Request request = makeRequest("/v1/support", "POST", 15);
    setBody(request.request, request.body, "application/json",
        QByteArray::fromStdString(message.jsonBody(m_options.version())));
    try {
        Answer answer = co_await exchange(std::move(request));
        co_return supportAnswer(answer.status);
    } catch (const ProfileAPIError& error) {
        // Being signed out is kept apart from the other service errors, which all become `failed`.
        co_return error.as<ProfileAPIError::SignedOut>() ? SupportAnswer::signedOut : SupportAnswer::failed;
    }
}

// Allows 75 seconds, and the reader sees the raw status, as in `exportStatus`.
QCoro::Task<VoiceProfileResult> ProfileClient::voiceProfile(VoiceProfileRequest voiceRequest)
{
    Request request = makeRequest("/v1/insights/voice-profile", "POST", 75);
    setBody(
        request.request, request.body, "application/json", QByteArray::fromStdString(dumpJson(voiceRequest.json())));
    try {
        Answer answer = co_await exchange(std::move(request));
        auto reading = decodedOffMain(answer.status, std::move(answer.data), ProfileEndpoints::voiceProfile);
        co_return co_await reading;
    } catch (const ProfileAPIError&) {
        co_return VoiceProfileFailed {};
    }
}

// An empty result is what a service error turns into, and it is not the same as a contained
// `false`. Test the value and not just the optional: `if (claim)` is also true when it holds
// `false`.
QCoro::Task<std::optional<bool>> ProfileClient::claimMilestone(Milestone milestone)
{
    Request request = makeRequest("/v1/insights/milestone", "POST", 15);
    setBody(request.request, request.body, "application/json",
        QByteArray::fromStdString(dumpJson(ProfileEndpoints::claimBody(milestone))));
    try {
        Answer answer = co_await exchange(std::move(request));
        auto reading = decodedOffMain(answer.status, std::move(answer.data), ProfileEndpoints::milestoneClaim);
        co_return co_await reading;
    } catch (const ProfileAPIError&) {
        co_return std::nullopt;
    }
}

} // namespace zorvi::app
