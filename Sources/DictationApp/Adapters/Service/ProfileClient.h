#pragma once

#include "Auth/AccessTokenSource.h"
#include "DataExport/ExportRequestAnswer.h"
#include "DataExport/ExportStatus.h"
#include "History/HistoryApiResult.h"
#include "History/HistoryPatch.h"
#include "History/ServerHistoryPage.h"
#include "Insights/InsightsResponse.h"
#include "Milestones/Milestone.h"
#include "Output/CorrectionPair.h"
#include "Profile/AccountInfo.h"
#include "Profile/ImportFileAnswer.h"
#include "Profile/ImportKind.h"
#include "Profile/ProfileCollection.h"
#include "Profile/ProfileView.h"
#include "Profile/RecentItem.h"
#include "ProfileImport/ImportCounts.h"
#include "Settings/SpellingPresetLists.h"
#include "Settings/StyleTarget.h"
#include "Support/Bytes.h"
#include "Support/Diagnostics.h"
#include "Support/Json.h"
#include "SupportMessages/SupportAnswer.h"
#include "SupportMessages/SupportMessage.h"
#include "Transform/RewriteOutcome.h"
#include "Transform/RewriteRequest.h"
#include "Transform/TransformRequest.h"
#include "VoiceProfile/VoiceProfileRequest.h"
#include "VoiceProfile/VoiceProfileResult.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QNetworkRequest>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QNetworkAccessManager;

namespace zorvi::app {

class RequestCancel;

struct ProfileClientOptions {
    // The values of "X-Zorvi-Device", "X-Zorvi-Version" and "x-zorvi-tz", read
    // for every request; by default this device's id, the bundle's version and
    // the system's current time zone.
    std::function<std::string()> deviceId;
    std::function<std::string()> version;
    std::function<std::string()> timeZone;
    Diagnostics diagnostics;
    // The largest answer body read into memory; a larger one is dropped unread
    // (with the connection) and reaches the endpoint empty, so that its decoder
    // refuses it.
    qint64 maxAnswerBytes {32 * 1024 * 1024};
    // The largest recording downloaded from the service; a larger one fails the
    // download. By default the longest recording the application allows, as
    // raw 16 kHz mono 16-bit PCM, and a mebibyte more: a compressed copy of it,
    // whichever client made it, is far smaller.
    qint64 maxAudioAnswerBytes {defaultMaxAudioAnswerBytes()};

    static qint64 defaultMaxAudioAnswerBytes();
};

// The client of the service's REST API under "/v1". Every call attaches the
// access token, renews it once when the service answers 401, signs the whole
// application out when the service answers 410, and reports 503 and transport
// failures as unreachable; each endpoint then maps the remaining statuses.
//
// Calls are coroutines on the main thread's event loop; answers are decoded on
// a worker thread, so that a large one never holds up the interface. The throwing calls
// succeed only on status 200 and throw ProfileAPIError (or JsonDecodeError for
// a 200 answer that is not the expected record); the others never throw and
// answer result values. Whoever awaits a call keeps the client alive until it ends.
// Each request's time-out bounds the whole exchange, sending and receiving,
// however steadily the bytes trickle; a request renewed after a 401 gets its own.
class ProfileClient final {
public:
    ProfileClient(QUrl base, std::shared_ptr<AccessTokenSource> tokens, QNetworkAccessManager* network,
        ProfileClientOptions options = {});
    // The built-in server on the loopback interface at `port`, with its shared token.
    static std::shared_ptr<ProfileClient> forLocalServer(
        int port, const std::string& token, QNetworkAccessManager* network, ProfileClientOptions options = {});

    ProfileClient(const ProfileClient&) = delete;
    ProfileClient& operator=(const ProfileClient&) = delete;

    const QUrl& base() const { return m_base; }

    // The synced profile. Item ids are percent-encoded into their path segment;
    // an empty id is refused as `validation` ("invalid") without a request.
    QCoro::Task<ProfileView> get();
    QCoro::Task<ProfileView> patchSettings(Json::object_t settings, std::int64_t revision);
    QCoro::Task<ProfileView> add(ProfileCollection collection, Json::object_t fields, std::int64_t revision);
    QCoro::Task<ProfileView> edit(
        ProfileCollection collection, std::string id, Json::object_t fields, std::int64_t revision);
    QCoro::Task<ProfileView> remove(ProfileCollection collection, std::string id, std::int64_t revision);
    QCoro::Task<ProfileView> undo(std::string recentId);
    QCoro::Task<ImportFileAnswer> importFile(ImportKind kind, std::vector<Json> rows, bool dryRun);
    // `data` must hold a JSON object; anything else is refused as `validation` ("invalid").
    QCoro::Task<ImportCounts> importLocal(Bytes data);
    QCoro::Task<SpellingPresetLists> presets();
    QCoro::Task<std::vector<StyleTarget>> styleTargets();

    // Account, learning, rewrite and insights; these throw.
    QCoro::Task<std::vector<RecentItem>> sendCorrections(std::vector<CorrectionPair> pairs, std::string appId);
    QCoro::Task<AccountInfo> account();
    // Sent only while the session epoch is still `expectEpoch`. A 200 answer
    // succeeds when it decodes as {"deleted": <Boolean>}, whatever the value.
    QCoro::Task<void> deleteAccount(std::optional<int> expectEpoch);
    QCoro::Task<Rewritten> rewrite(RewriteRequest request, std::shared_ptr<RequestCancel> cancel = {});
    QCoro::Task<InsightsResponse> insights();
    // The transformed text; bounded only by the request's own time-out.
    QCoro::Task<std::string> transform(TransformRequest request);

    // Data export, support, voice profile and milestones; these never throw.
    QCoro::Task<std::optional<ExportStatus>> exportStatus();
    QCoro::Task<ExportRequestAnswer> requestExport();
    // Whether the export now lies at `destination`; the temporary download is
    // gone afterwards on every path.
    QCoro::Task<bool> downloadExport(QString destination);
    QCoro::Task<SupportAnswer> sendSupport(SupportMessage message);
    QCoro::Task<VoiceProfileResult> voiceProfile(VoiceProfileRequest request);
    QCoro::Task<std::optional<bool>> claimMilestone(Milestone milestone);

    // The service's copies of history entries; these never throw. An unsafe
    // id (or an invalid device id) is `rejected` without a request.
    QCoro::Task<HistoryApiResult> uploadHistoryAudio(std::string serverId, Bytes m4a);
    QCoro::Task<HistoryApiResult> deleteHistory(std::string serverId);
    QCoro::Task<HistoryApiResult> deleteAllHistory();
    QCoro::Task<HistoryApiResult> patchHistory(std::string serverId, HistoryPatch patch);
    QCoro::Task<std::pair<HistoryApiResult, std::optional<ServerHistoryPage>>> listHistory(
        std::string deviceId, std::int64_t limit);
    QCoro::Task<std::pair<HistoryApiResult, std::optional<Bytes>>> historyAudio(std::string serverId);
    QCoro::Task<HistoryApiResult> reportHistory(std::string serverId);

private:
    struct Request {
        QNetworkRequest request;
        QByteArray method;
        QByteArray body;
        qint64 answerLimit {0};
    };
    struct Answer {
        int status {0};
        QByteArray data;
        // The body was over the request's limit and dropped unread: `data` is empty.
        bool overLimit {false};
    };
    struct Sent {
        int status {0};
        QByteArray data;
        QString file;
        bool overLimit {false};
    };

    Request makeRequest(const std::string& path, const char* method, double timeoutSeconds) const;
    // Sends through the authorising core; throws only ProfileAPIError `unreachable` or `signedOut`.
    QCoro::Task<Answer> exchange(
        Request request, std::optional<int> expectEpoch = std::nullopt, std::shared_ptr<RequestCancel> cancel = {});
    QCoro::Task<Sent> authorized(
        Request request, std::optional<int> expectEpoch, bool toFile, std::shared_ptr<RequestCancel> cancel);
    QCoro::Task<Sent> send(Request request, bool toFile, std::shared_ptr<RequestCancel> cancel);
    QCoro::Task<HistoryApiResult> historyCall(std::optional<std::string> path, const char* method,
        double timeoutSeconds, std::optional<std::pair<QByteArray, QByteArray>> body);

    QUrl m_base;
    std::shared_ptr<AccessTokenSource> m_tokens;
    QPointer<QNetworkAccessManager> m_network;
    ProfileClientOptions m_options;
};

} // namespace zorvi::app
