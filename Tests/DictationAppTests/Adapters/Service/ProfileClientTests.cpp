/*
 * Tests the client's common request path over loopback HTTP: headers, token renewal, session
 * epochs, the mapping of statuses to ProfileAPIError, time-outs and bounds on the size of an
 * answer. The fixture's service gives set answers and records requests. Two small servers cover
 * what needs a live stream, one sending bulk data and the other a byte at a time; each listens on
 * its own thread and shares its counter with the test through an atomic. Tests that need other
 * options or another base build a new client before calling.
 */
#include "Support/JsonRead.h"
#include "AppTestSupport/RestClientFixture.h"

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

using namespace zorvi;
using namespace zorvi::test;

namespace {

using Error = ProfileAPIError;
using app::ProfileClientOptions;

// Serves large answers as they are: their type is not one the server
// compresses. A body set by the test goes out with its length; with none, an
// endless JSON answer goes out a mebibyte at a time, without a length, until
// the client hangs up or 128 MiB have gone out. It can first stall the
// client's thread, as a loaded machine does, while the answer flows.
class BulkAnswers {
public:
    // Binds first, starts listening on a second thread, then waits until the server runs, so
    // base() has a real port and can be used as soon as the object exists.
    BulkAnswers()
    {
        auto handler = [this](const httplib::Request&, httplib::Response& response) {
            // Guards m_body, which the test may replace through answer() while the server's
            // threads run. It is released before the endless answer is set up, whose provider does
            // not touch m_body.
            std::unique_lock lock(m_mutex);
            if (m_body) {
                response.set_content(*m_body, "application/octet-stream");
                return;
            }
            lock.unlock();
            // Starts over with each endless answer, so a test that makes two calls measures the
            // second by itself.
            m_sent = 0;
            response.set_chunked_content_provider(
                "application/octet-stream", [this](std::size_t offset, httplib::DataSink& sink) {
                    if (offset == 0 && m_stall.count() > 0) {
                        // Posts the sleep to the main thread's event queue and carries on at once,
                        // so data keeps flowing while the client's event loop is blocked. The
                        // offset check limits this to one stall per answer.
                        QMetaObject::invokeMethod(
                            QCoreApplication::instance(), [stall = m_stall] { std::this_thread::sleep_for(stall); },
                            Qt::QueuedConnection);
                    }
                    // Each chunk is exactly 1 MiB: the first is one bracket and 1,048,575 spaces.
                    // Spaces are legal JSON whitespace, so the answer is never malformed, just
                    // never finished.
                    const std::string chunk
                        = offset == 0 ? "[" + std::string((1 << 20) - 1, ' ') : std::string(1 << 20, ' ');
                    // The cap is 134,217,728 bytes, or 128 chunks. A failed write means that the
                    // client has gone, and that chunk is not counted in m_sent.
                    if (m_sent >= 128LL << 20 || !sink.write(chunk.data(), chunk.size())) {
                        sink.done();
                        return false;
                    }
                    m_sent += static_cast<long long>(chunk.size());
                    return true;
                });
        };
        m_server.Get(".*", handler);
        m_server.Post(".*", handler);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~BulkAnswers()
    {
        // stop() makes listen_after_bind return, which lets the join finish; a std::thread
        // destroyed while still joinable would end the program.
        m_server.stop();
        m_thread.join();
    }

    void answer(std::string body)
    {
        std::lock_guard lock(m_mutex);
        m_body = std::move(body);
    }

    // Blocks the client's main thread this long as each endless answer starts.
    void stallClientOnEachAnswer(std::chrono::milliseconds stall) { m_stall = stall; }

    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }
    // Bytes of the latest endless answer gone out.
    long long sent() const { return m_sent; }

private:
    httplib::Server m_server;
    int m_port {0};
    std::mutex m_mutex;
    // Without a value the handler streams the endless answer; an empty string would be an ordinary
    // answer of length zero.
    std::optional<std::string> m_body;
    // Read on a server thread without the mutex, so it has to be set before the request goes out.
    std::chrono::milliseconds m_stall {0};
    std::atomic<long long> m_sent {0};
    std::thread m_thread;
};

// Answers 400 bytes with their length, one every 100 ms, until the client
// hangs up or the server goes.
class TrickledAnswer {
public:
    TrickledAnswer()
    {
        m_server.Get(".*", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(
                400, "application/json", [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    const char byte = offset == 0 ? '{' : ' ';
                    if (m_stopping || !sink.write(&byte, 1))
                        return false;
                    ++m_trickled;
                    return true;
                });
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~TrickledAnswer()
    {
        // Set before stop(): the server's shutdown waits for running handlers, and a client still
        // reading could otherwise hold up the join for the rest of the 40 s. The provider looks at
        // the flag after each sleep, so it ends within about 100 ms.
        m_stopping = true;
        m_server.stop();
        m_thread.join();
    }

    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }
    int trickled() const { return m_trickled; }

private:
    httplib::Server m_server;
    int m_port {0};
    std::atomic<bool> m_stopping {false};
    std::atomic<int> m_trickled {0};
    std::thread m_thread;
};

const std::string accountBody = R"({"userId": "u1", "email": "a@example.com"})";

class ProfileClientTest : public RestClientFixture { };

TEST_F(ProfileClientTest, EveryRequestCarriesTheIdentifyingHeadersAndTheTypeOfItsBody)
{
    service.answer(200, profileJson(1));
    awaitTask(client->get());
    awaitTask(client->patchSettings({{"dialect", "gulf"}}, 1));
    awaitTask(client->uploadHistoryAudio("entry-1", Bytes {0x00, 0x01, 0xFF}));

    auto requests = service.requests();
    ASSERT_EQ(requests.size(), 3U);
    for (const auto& request : requests) {
        EXPECT_EQ(request.header("Authorization"), "Bearer token-1") << request.target;
        EXPECT_EQ(request.header("X-Zorvi-Version"), "1.2.3") << request.target;
        EXPECT_EQ(request.header("x-zorvi-tz"), "Asia/Dubai") << request.target;
        EXPECT_EQ(request.header("X-Zorvi-Device"), "device-1234") << request.target;
    }
    EXPECT_FALSE(requests[0].hasHeader("Content-Type"));
    EXPECT_EQ(requests[1].header("Content-Type"), "application/json");
    EXPECT_EQ(requests[2].header("Content-Type"), "audio/mp4");
    // The length is given because the first byte is zero, where a string built from the literal
    // alone would end.
    EXPECT_EQ(requests[2].body, std::string("\x00\x01\xFF", 3));
}

TEST_F(ProfileClientTest, ARefusedTokenIsRenewedOnceAndTheSecondAnswerCounts)
{
    tokens->renewals = {std::string("token-2")};
    service.queue({{401, R"({"error": {"code": "expired", "message": "old token"}})"}, {200, accountBody}});

    AccountInfo account = awaitTask(client->account());

    EXPECT_EQ(account.userId, "u1");
    EXPECT_EQ(tokens->renewalCount, 1);
    auto requests = service.requests();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer token-1");
    EXPECT_EQ(requests[1].header("Authorization"), "Bearer token-2");
}

TEST_F(ProfileClientTest, ASecondRefusalEndsUnreachableAfterExactlyTwoRequests)
{
    // A second renewal is on offer, yet the count of one shows that the refusal of token-2 does
    // not ask for it.
    tokens->renewals = {std::string("token-2"), std::string("token-3")};
    service.answer(401);

    EXPECT_EQ(errorOf(client->account()), Error::Case(Error::Unreachable {}));
    EXPECT_EQ(service.requests().size(), 2U);
    EXPECT_EQ(tokens->renewalCount, 1);
}

TEST_F(ProfileClientTest, ARenewalWithoutATokenSendsNothingMore)
{
    // No renewal is queued, so each of the two calls stops after its first 401; that makes the two
    // requests counted at the end. What the caller sees depends on signedOut: Unreachable before
    // it is set, SignedOut after.
    service.answer(401);
    EXPECT_EQ(errorOf(client->account()), Error::Case(Error::Unreachable {}));
    tokens->signedOut = true;
    EXPECT_EQ(errorOf(client->account()), Error::Case(Error::SignedOut {}));
    EXPECT_EQ(service.requests().size(), 2U);
}

TEST_F(ProfileClientTest, WithoutATokenNothingIsSent)
{
    tokens->token = std::nullopt;
    EXPECT_EQ(errorOf(client->get()), Error::Case(Error::Unreachable {}));
    tokens->signedOut = true;
    EXPECT_EQ(errorOf(client->get()), Error::Case(Error::SignedOut {}));
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(ProfileClientTest, AGoneAccountSignsOutBeforeTheCallFails)
{
    struct Case {
        const char* body;
        bool confirmed;
    };
    // Each of these 410 answers signs out, whatever its body. The deletion counts as confirmed
    // when the body is a full error with the code account_deleted; the last case has the code but
    // no message and stays unconfirmed.
    const Case cases[] = {
        {R"({"error": {"code": "account_deleted", "message": "any"}})", true},
        {"", false},
        {R"({"error": {"code": "suspended", "message": "any"}})", false},
        {R"({"error": {"code": "account_deleted"}})", false},
    };
    tokens->epoch = 7;
    for (const auto& c : cases) {
        service.answer(410, c.body);
        tokens->deletions.clear();
        std::vector<std::string> order;
        // Noted from inside the callback, so the vector shows whether the token source was told
        // before the exception reached the caller.
        tokens->onAccountDeleted = [&order] { order.push_back("accountDeleted"); };

        try {
            awaitTask(client->account());
        } catch (const Error& error) {
            order.push_back(error.as<Error::SignedOut>() ? "signedOut" : "other error");
        }

        EXPECT_EQ(order, (std::vector<std::string> {"accountDeleted", "signedOut"})) << c.body;
        EXPECT_EQ(tokens->deletions, (std::vector<std::pair<bool, int>> {{c.confirmed, 7}})) << c.body;
    }
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "profile API: account deleted, signing out"), 4);
}

TEST_F(ProfileClientTest, UnavailableServiceIsUnreachableAndOtherStatusesReachTheEndpoint)
{
    struct Case {
        int status;
        const char* body;
        Error::Case error;
    };
    // 503 is Unreachable even with a readable error body. The 500 keeps its code and message, and
    // the 502 with no body keeps just the number. 426 means an update is required when the code
    // says so; with another code it is a plain ServerError.
    const Case cases[] = {
        {503, R"({"error": {"code": "busy", "message": "later"}})", Error::Unreachable {}},
        {500, R"({"error": {"code": "boom", "message": "broke"}})", Error::ServerError {500, "boom", "broke"}},
        {502, "", Error::Server {502}},
        {426, R"({"error": {"code": "update_required", "message": "update"}})", Error::UpdateRequired {}},
        {426, R"({"error": {"code": "old", "message": "update"}})", Error::ServerError {426, "old", "update"}},
    };
    for (const auto& c : cases) {
        service.answer(c.status, c.body);
        EXPECT_EQ(errorOf(client->account()), c.error) << c.status;
    }
    EXPECT_EQ(tokens->renewalCount, 0);
}

TEST_F(ProfileClientTest, AnExpectedSessionEpochMustHoldWhenTheTokenIsAskedForAndWhenItArrives)
{
    service.answer(200, R"({"deleted": true})");
    tokens->epoch = 4;
    // An expected epoch of 3 against a current 4 fails before the token source is asked.
    EXPECT_EQ(errorOf(client->deleteAccount(3)), Error::Case(Error::SignedOut {}));
    EXPECT_EQ(tokens->asks, 0);
    EXPECT_TRUE(service.requests().empty());

    tokens->deferred = true;
    // The call starts at once and stops at the unanswered token, having passed the first check
    // with 4. The epoch then moves to 5, so the token that arrives belongs to another session and
    // must not be used to delete an account.
    auto changedWhileAsking = client->deleteAccount(4);
    tokens->epoch = 5;
    tokens->answerPending();
    EXPECT_EQ(errorOf(std::move(changedWhileAsking)), Error::Case(Error::SignedOut {}));
    EXPECT_TRUE(service.requests().empty());

    // Without an expected epoch the token is used whatever the epoch.
    service.answer(200, accountBody);
    auto untied = client->account();
    tokens->epoch = 6;
    tokens->answerPending();
    EXPECT_EQ(awaitTask(std::move(untied)).userId, "u1");

    tokens->deferred = false;
    service.answer(200, R"({"deleted": true})");
    EXPECT_NO_THROW(awaitTask(client->deleteAccount(6)));
    // These are the untied account call and the deletion with the matching epoch 6; the two
    // refused deletions sent nothing.
    EXPECT_EQ(service.requests().size(), 2U);
}

TEST_F(ProfileClientTest, ATransportFailureIsUnreachable)
{
    auto unreachableClient = makeClient(deadBase());
    EXPECT_EQ(errorOf(unreachableClient->get()), Error::Case(Error::Unreachable {}));
}

TEST_F(ProfileClientTest, EndpointPathsReplaceThePathOfTheBase)
{
    service.answer(200, accountBody);
    QUrl withPath = service.base();
    withPath.setPath(QStringLiteral("/api/"));
    awaitTask(makeClient(withPath)->account());
    EXPECT_EQ(service.lastRequest().target, "/v1/account");
}

TEST_F(ProfileClientTest, TheLocalServerClientUsesItsSharedTokenAndCannotRenewIt)
{
    auto local = app::ProfileClient::forLocalServer(service.port(), "shared-token", &network);
    EXPECT_EQ(local->base(), service.base());
    service.answer(401);
    // The 401 ends the call after one request, as the fixed token has nothing to be renewed with.
    EXPECT_EQ(errorOf(local->get()), Error::Case(Error::Unreachable {}));
    ASSERT_EQ(service.requests().size(), 1U);
    EXPECT_EQ(service.lastRequest().header("Authorization"), "Bearer shared-token");
    EXPECT_EQ(service.lastRequest().target, "/v1/profile");

    service.answer(410, R"({"error": {"code": "account_deleted", "message": "gone"}})");
    EXPECT_EQ(errorOf(local->get()), Error::Case(Error::SignedOut {}));
}

} // namespace

TEST_F(ProfileClientTest, AnswersOverTheBoundAreRefusedWithTheDecodersError)
{
    BulkAnswers bulk;
    ProfileClientOptions options;
    options.maxAnswerBytes = 1000;
    client = makeClient(bulk.base(), options);

    // {"text": "xx…x"} of exactly the bound is read; one byte more is not.
    const std::string frame = R"({"text": ""})";
    // The frame is 12 bytes, so 988 x's make an answer of exactly 1000; the extra x in the later
    // answer makes 1001.
    const std::string text(1000 - frame.size(), 'x');
    const TransformRequest request {
        "tr-1", "hi", "formal", AppContext {"com.example.mail", "", std::nullopt, false}, {}};
    bulk.answer(R"({"text": ")" + text + R"("})");
    EXPECT_EQ(awaitTask(client->transform(request)), text);
    EXPECT_TRUE(logs.empty());

    bulk.answer(R"({"text": ")" + text + R"(x"})");
    EXPECT_THROW(awaitTask(client->transform(request)), JsonDecodeError);
    EXPECT_EQ(logs, std::vector<std::string> {"profile API: answer over 1000 bytes, dropped unread"});
    // The calls that never throw give what they give an undecodable answer.
    EXPECT_EQ(awaitTask(client->exportStatus()), std::nullopt);

    // Audio is not JSON and has a bound of its own; over it the download fails
    // rather than bringing an empty recording.
    logs.clear();
    // maxAnswerBytes is still 1000, so reading 5000 bytes of audio shows that the smaller bound
    // does not apply to it.
    options.maxAudioAnswerBytes = 5000;
    client = makeClient(bulk.base(), options);
    bulk.answer(std::string(5000, 'a'));
    const auto [result, audio] = awaitTask(client->historyAudio("entry-1"));
    EXPECT_EQ(result, HistoryApiResult::ok);
    EXPECT_EQ(audio, Bytes(5000, 'a'));
    EXPECT_TRUE(logs.empty());
    bulk.answer(std::string(5001, 'a'));
    const auto [overResult, overAudio] = awaitTask(client->historyAudio("entry-1"));
    EXPECT_EQ(overResult, HistoryApiResult::failed);
    EXPECT_EQ(overAudio, std::nullopt);
    EXPECT_EQ(logs, std::vector<std::string> {"profile API: answer over 5000 bytes, dropped unread"});
}

TEST_F(ProfileClientTest, ARecordingDownloadIsBoundedByTheLongestRecording)
{
    // Twenty minutes of raw 16 kHz mono 16-bit audio fit, with room; an
    // endless answer is cut off soon after that, not read to its end.
    const qint64 bound = ProfileClientOptions {}.maxAudioAnswerBytes;
    // 1200 s at 32,000 bytes a second is 38,400,000 bytes; the upper limit on the next line is
    // 50,331,648.
    EXPECT_GE(bound, 1200LL * 32000);
    EXPECT_LT(bound, 48LL << 20);

    BulkAnswers endless;
    client = makeClient(endless.base());
    const auto [result, audio] = awaitTask(client->historyAudio("entry-1"), 60000);
    EXPECT_EQ(result, HistoryApiResult::failed);
    EXPECT_EQ(audio, std::nullopt);
    // Loopback sockets may buffer a few tens of mebibytes beyond what was read.
    EXPECT_LT(endless.sent(), bound + (48LL << 20));
}

TEST_F(ProfileClientTest, TheTimeOutBoundsAnAnswerTrickledWithoutPause)
{
    // The account call's time-out is 5 s; the answer is never silent for long
    // but done only after 40 s.
    TrickledAnswer slow;
    client = makeClient(slow.base());
    EXPECT_EQ(errorOf(client->account()), Error::Case(Error::Unreachable {}));
    // Five seconds' worth, give or take a loaded machine; never the whole answer.
    EXPECT_LT(slow.trickled(), 100);
}

TEST_F(ProfileClientTest, AnAnswerWithoutALengthIsDroppedAtTheBound)
{
    BulkAnswers endless;
    // Reading is bounded in Qt's own network thread too, even while ours is
    // held up: for requests with and without a body, which Qt starts differently.
    endless.stallClientOnEachAnswer(std::chrono::milliseconds(300));
    ProfileClientOptions options;
    options.maxAnswerBytes = 1000;
    client = makeClient(endless.base(), options);
    EXPECT_THROW(awaitTask(client->account()), JsonDecodeError);
    // What went out is what the sockets' buffers held, not the whole stream.
    EXPECT_LT(endless.sent(), 16LL << 20);

    const TransformRequest request {
        "tr-1", "hi", "formal", AppContext {"com.example.mail", "", std::nullopt, false}, {}};
    EXPECT_THROW(awaitTask(client->transform(request)), JsonDecodeError);
    EXPECT_LT(endless.sent(), 16LL << 20);
}
