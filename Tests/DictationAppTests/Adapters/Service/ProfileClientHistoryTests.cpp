/*
 * Checks how the client's history calls turn their arguments into HTTP requests and the answers
 * into a HistoryApiResult, with a page or audio bytes beside it where the call brings data. Each
 * test sets the service's answer, awaits the call, then reads back what the service, the token
 * source and the log recorded. Bad arguments must end a call before a token is asked for or a
 * request sent. Refusals and undecodable answers come back as result values, not as exceptions.
 */
#include "AppTestSupport/RestClientFixture.h"

#include <algorithm>
#include <nlohmann/json.hpp>

using namespace zorvi;
using namespace zorvi::test;

namespace {

class HistoryEndpointsTest : public RestClientFixture { };

TEST_F(HistoryEndpointsTest, AnEmptySlashedOrOtherwiseUnsafeIdSendsNothing)
{
    service.answer(200);
    // An empty id, a slash, a path that climbs upwards, an underscore, and 65 characters, one more
    // than the 64 that EachCallSendsItsRequest sends with success. The id becomes part of the URL
    // path, so a slash in it would name another endpoint.
    for (const std::string& id :
        {std::string(), std::string("a/b"), std::string("../profile"), std::string("ab_c"), std::string(65, 'a')}) {
        EXPECT_EQ(awaitTask(client->deleteHistory(id)), HistoryApiResult::rejected) << id;
        EXPECT_EQ(awaitTask(client->uploadHistoryAudio(id, Bytes {1})), HistoryApiResult::rejected) << id;
        EXPECT_EQ(awaitTask(client->patchHistory(id, HistoryPatch {.raw = "a"})), HistoryApiResult::rejected) << id;
        EXPECT_EQ(awaitTask(client->reportHistory(id)), HistoryApiResult::rejected) << id;
        auto [result, audio] = awaitTask(client->historyAudio(id));
        EXPECT_EQ(result, HistoryApiResult::rejected) << id;
        EXPECT_EQ(audio, std::nullopt) << id;
    }
    // Seven characters are too few for a device id here; the eight of "device-1" pass in the tests
    // below.
    auto [listed, page] = awaitTask(client->listHistory("1234567", 50));
    EXPECT_EQ(listed, HistoryApiResult::rejected);
    EXPECT_EQ(page, std::nullopt);
    EXPECT_TRUE(service.requests().empty());
    // Zero asks shows that the arguments are checked before the token is fetched, not merely
    // before sending.
    EXPECT_EQ(tokens->asks, 0);
}

TEST_F(HistoryEndpointsTest, EachCallSendsItsRequest)
{
    struct Case {
        // Kept as a callable so that the request starts inside the loop, after the service has
        // been given its 204; a task stored here would start while the table is being built.
        std::function<QCoro::Task<HistoryApiResult>()> call;
        const char* method;
        std::string target;
        std::string body;
        const char* contentType;
    };
    const std::string longId(64, 'a');
    // An empty transformId is sent as null, while a field left unset is not sent at all, so the
    // patch with no fields has the body {}. The audio case spells out the length 4, because a
    // string built from the literal alone would stop at the zero byte.
    const Case cases[] = {
        {[this] { return client->deleteHistory("abc-1"); }, "DELETE", "/v1/history/abc-1", "", ""},
        {[this] { return client->deleteAllHistory(); }, "DELETE", "/v1/history", "", ""},
        {[this, longId] {
             return client->uploadHistoryAudio(longId, Bytes {'m', '4', 'a', 0});
         },
            "PUT", "/v1/history/" + longId + "/audio", std::string("m4a\0", 4), "audio/mp4"},
        {[this] { return client->patchHistory("abc-1", HistoryPatch {.transformId = ""}); }, "PATCH",
            "/v1/history/abc-1", R"({"transformId":null})", "application/json"},
        {[this] { return client->patchHistory("abc-1", HistoryPatch {}); }, "PATCH", "/v1/history/abc-1", "{}",
            "application/json"},
        {[this] { return client->reportHistory("abc-1"); }, "POST", "/v1/history/abc-1/report", "{}",
            "application/json"},
    };
    service.answer(204);
    for (const auto& c : cases) {
        EXPECT_EQ(awaitTask(c.call()), HistoryApiResult::ok) << c.target;
        auto request = service.lastRequest();
        EXPECT_EQ(request.method, c.method) << c.target;
        EXPECT_EQ(request.target, c.target);
        EXPECT_EQ(request.body, c.body) << c.target;
        EXPECT_EQ(request.header("Content-Type"), c.contentType) << c.target;
        EXPECT_EQ(request.header("X-Zorvi-Device"), "device-1234") << c.target;
    }

    service.answer(
        200, R"({"rows": [{"id": "r1", "createdAt": "2025-05-14T08:00:00Z", "final": "Hi."}], "next": null})");
    auto [listed, page] = awaitTask(client->listHistory("device-1", 50));
    EXPECT_EQ(service.lastRequest().method, "GET");
    EXPECT_EQ(service.lastRequest().target, "/v1/history?device=device-1&limit=50");
    EXPECT_EQ(listed, HistoryApiResult::ok);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->rows.at(0).final, "Hi.");
}

TEST_F(HistoryEndpointsTest, AnswersBecomeResults)
{
    struct Case {
        int status;
        const char* body;
        HistoryApiResult result;
    };
    // A 409 is split by the code in its body: cloud_storage_off has its own result, and a 409 with
    // no body is merely rejected. 429, 503 and 410 all give failed, but the 410 also reports the
    // deleted account to the token source.
    const Case cases[] = {
        {409, R"({"error": {"code": "cloud_storage_off", "message": "off"}})", HistoryApiResult::cloudStorageOff},
        {409, "", HistoryApiResult::rejected},
        {413, "", HistoryApiResult::rejected},
        {429, "", HistoryApiResult::failed},
        {503, "", HistoryApiResult::failed},
        {410, R"({"error": {"code": "account_deleted", "message": "gone"}})", HistoryApiResult::failed},
    };
    for (const auto& c : cases) {
        service.answer(c.status, c.body);
        EXPECT_EQ(awaitTask(client->deleteHistory("abc-1")), c.result) << c.status << c.body;
    }
    EXPECT_EQ(tokens->deletions, (std::vector<std::pair<bool, int>> {{true, 1}}));

    service.answer(200, "");
    auto [emptyResult, emptyAudio] = awaitTask(client->historyAudio("abc-1"));
    EXPECT_EQ(emptyResult, HistoryApiResult::ok);
    // An empty recording is still a recording: the optional holds zero bytes, whereas the 404
    // below leaves it without a value.
    EXPECT_EQ(emptyAudio, Bytes {});
    EXPECT_EQ(service.lastRequest().target, "/v1/history/abc-1/audio");
    service.answer(404, "{}");
    auto [missingResult, missingAudio] = awaitTask(client->historyAudio("abc-1"));
    EXPECT_EQ(missingResult, HistoryApiResult::rejected);
    EXPECT_EQ(missingAudio, std::nullopt);

    // A row the clock cannot date is left out and logged; the rest of the page stays.
    service.answer(200,
        R"({"rows": [{"id": "r1", "createdAt": "9999-12-31T00:00:00Z"}, {"id": "r2", "createdAt": "2025-05-14T08:00:00Z"}]})");
    auto [kept, keptPage] = awaitTask(client->listHistory("device-1", 50));
    EXPECT_EQ(kept, HistoryApiResult::ok);
    ASSERT_TRUE(keptPage);
    ASSERT_EQ(keptPage->rows.size(), 1U);
    EXPECT_EQ(keptPage->rows[0].id, "r2");
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(),
        [](const std::string& line) { return line.find("history: row r1 left out") != std::string::npos; }));

    // A row without its date is left out alone; a page that is no page fails.
    service.answer(200, R"({"rows": [{"id": "r1"}]})");
    auto [rowLeftOut, emptyPage] = awaitTask(client->listHistory("device-1", 50));
    EXPECT_EQ(rowLeftOut, HistoryApiResult::ok);
    ASSERT_TRUE(emptyPage);
    EXPECT_TRUE(emptyPage->rows.empty());
    service.answer(200, R"({"rows": 7})");
    auto [undecodable, noPage] = awaitTask(client->listHistory("device-1", 50));
    EXPECT_EQ(undecodable, HistoryApiResult::failed);
    EXPECT_EQ(noPage, std::nullopt);

    // Being signed out reaches the caller of a history call as failed, not as a thrown error.
    tokens->token = std::nullopt;
    tokens->signedOut = true;
    EXPECT_EQ(awaitTask(client->deleteAllHistory()), HistoryApiResult::failed);
}

} // namespace
