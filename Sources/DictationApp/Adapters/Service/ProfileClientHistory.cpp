/*
 * Sends the history calls: changing, deleting, reporting and listing entries, and moving their
 * audio both ways. Calls that need only an outcome share `historyCall`, while listing and fetching
 * audio repeat its steps because they return data as well. A path that cannot be built gives
 * `rejected` before a request is made, and a ProfileAPIError gives `failed`, so callers handle
 * results instead of that exception.
 */
#include "Adapters/Service/ProfileClient.h"

#include "Profile/ProfileAPIError.h"
#include "QtSupport/OffMainThread.h"
#include "QtSupport/QtBytes.h"
#include "Service/HistoryEndpoints.h"

#include <nlohmann/json.hpp>

namespace zorvi::app {

// `body` pairs the content type with the bytes; without it the request goes out with neither. The
// path is optional so that callers can pass on a path builder's result unchecked.
QCoro::Task<HistoryApiResult> ProfileClient::historyCall(std::optional<std::string> path, const char* method,
    double timeoutSeconds, std::optional<std::pair<QByteArray, QByteArray>> body)
{
    if (!path)
        co_return HistoryApiResult::rejected;
    Request request = makeRequest(*path, method, timeoutSeconds);
    if (body) {
        request.request.setRawHeader("Content-Type", body->first);
        request.body = std::move(body->second);
    }
    try {
        Answer answer = co_await exchange(std::move(request));
        // The job refers to `answer` in this coroutine's frame instead of owning it, so it must be
        // awaited before this scope ends. The status goes in unchecked, because `result` maps it
        // to an outcome.
        OffMainThread reading([&answer] { return HistoryEndpoints::result(answer.status, textOf(answer.data)); });
        co_return co_await reading;
    } catch (const ProfileAPIError&) {
        co_return HistoryApiResult::failed;
    }
}

QCoro::Task<HistoryApiResult> ProfileClient::uploadHistoryAudio(std::string serverId, Bytes m4a)
{
    // Copies the audio, since a QByteArray cannot take over the storage of `Bytes`.
    QByteArray audio(reinterpret_cast<const char*>(m4a.data()), static_cast<qsizetype>(m4a.size()));
    co_return co_await historyCall(
        HistoryEndpoints::audioPath(serverId), "PUT", 60, std::pair {QByteArray("audio/mp4"), std::move(audio)});
}

QCoro::Task<HistoryApiResult> ProfileClient::deleteHistory(std::string serverId)
{
    co_return co_await historyCall(HistoryEndpoints::entryPath(serverId), "DELETE", 10, std::nullopt);
}

// The path is a constant and always present, so the `rejected` branch for a missing path cannot be
// taken here.
QCoro::Task<HistoryApiResult> ProfileClient::deleteAllHistory()
{
    co_return co_await historyCall(std::string(HistoryEndpoints::allPath), "DELETE", 20, std::nullopt);
}

QCoro::Task<HistoryApiResult> ProfileClient::patchHistory(std::string serverId, HistoryPatch patch)
{
    QByteArray body = QByteArray::fromStdString(dumpJson(patch.body()));
    co_return co_await historyCall(
        HistoryEndpoints::entryPath(serverId), "PATCH", 10, std::pair {QByteArray("application/json"), body});
}

// The page is present only when the answer gave one; check the first member to learn why it is
// missing.
QCoro::Task<std::pair<HistoryApiResult, std::optional<ServerHistoryPage>>> ProfileClient::listHistory(
    std::string deviceId, std::int64_t limit)
{
    auto path = HistoryEndpoints::listPath(deviceId, limit);
    if (!path)
        co_return std::pair {HistoryApiResult::rejected, std::optional<ServerHistoryPage> {}};
    try {
        Answer answer = co_await exchange(makeRequest(*path, "GET", 10));
        OffMainThread reading([&answer] { return HistoryEndpoints::listAnswer(answer.status, textOf(answer.data)); });
        auto listed = co_await reading;
        // Rows that could not be used do not fail the listing: the page is still returned, and
        // each skipped row leaves one line in the diagnostics. A row with an empty id and the
        // problem "no text" gives "history: row without an id left out: no text".
        if (listed.second) {
            for (const ServerHistoryPage::SkippedRow& skipped : listed.second->skipped)
                m_options.diagnostics.error("history: row " + (skipped.id.empty() ? "without an id" : skipped.id)
                    + " left out: " + skipped.problem);
        }
        co_return listed;
    } catch (const ProfileAPIError&) {
        co_return std::pair {HistoryApiResult::failed, std::optional<ServerHistoryPage> {}};
    }
}

QCoro::Task<std::pair<HistoryApiResult, std::optional<Bytes>>> ProfileClient::historyAudio(std::string serverId)
{
    auto path = HistoryEndpoints::audioPath(serverId);
    if (!path)
        co_return std::pair {HistoryApiResult::rejected, std::optional<Bytes> {}};
    try {
        Request request = makeRequest(*path, "GET", 30);
        // Must be set before the request is moved into `exchange`, so that the cap holds for this
        // answer.
        request.answerLimit = m_options.maxAudioAnswerBytes;
        Answer answer = co_await exchange(std::move(request));
        // Tested before the status, so an answer over the cap is `failed` even if its status was
        // 200, and its data is never handed out as audio.
        if (answer.overLimit)
            co_return std::pair {HistoryApiResult::failed, std::optional<Bytes> {}};
        OffMainThread reading([&answer] {
            HistoryApiResult result = HistoryEndpoints::result(answer.status, textOf(answer.data));
            // The body of a refused request is not audio, so only the outcome is returned.
            if (result != HistoryApiResult::ok)
                return std::pair {result, std::optional<Bytes> {}};
            // The copy into `Bytes` is made inside the job, which keeps a long recording from
            // holding up the interface.
            return std::pair {result, std::optional<Bytes>(Bytes(answer.data.begin(), answer.data.end()))};
        });
        co_return co_await reading;
    } catch (const ProfileAPIError&) {
        co_return std::pair {HistoryApiResult::failed, std::optional<Bytes> {}};
    }
}

// The entry is named by the path alone; the body is an empty JSON object.
QCoro::Task<HistoryApiResult> ProfileClient::reportHistory(std::string serverId)
{
    co_return co_await historyCall(HistoryEndpoints::reportPath(serverId), "POST", 20,
        std::pair {QByteArray("application/json"), QByteArray("{}")});
}

} // namespace zorvi::app
