/*
 * Tests the adapters that turn the client's awaitable calls into callbacks. A test sets the
 * service's answer, starts the adapter call with a Completions recorder, usually marks the call as
 * returned, and waits until a value arrives. The recorder shows how often the callback ran and
 * whether it ran too soon. Errors, sign-out and undecodable answers have to come out as ordinary
 * outcome values, since the caller of a callback interface has no task to catch an exception from.
 */
#include "Adapters/Service/DataExportAdapter.h"
#include "Adapters/Service/InsightsAdapter.h"
#include "Adapters/Service/MilestoneClaimAdapter.h"
#include "Adapters/Service/RewriteAdapter.h"
#include "Adapters/Service/SupportAdapter.h"
#include "Adapters/Service/TransformAdapter.h"
#include "AppTestSupport/RestClientFixture.h"

#include <nlohmann/json.hpp>

using namespace zorvi;
using namespace zorvi::app;
using namespace zorvi::test;

namespace {

// Records every completion of one call and whether it came before the call returned.
template <typename T> struct Completions {
    // The function handed out points back at this object, so the object has to outlive the call. A
    // value that comes while returned is still false sets early, so a test that checks early must
    // set returned directly after the adapter call.
    std::function<void(T)> callback()
    {
        return [this](T value) {
            values.push_back(std::move(value));
            if (!returned)
                early = true;
        };
    }
    bool wait()
    {
        return waitUntil([this] { return !values.empty(); });
    }

    // Holds each value rather than the latest, so that a second completion shows up.
    std::vector<T> values;
    bool returned {false};
    bool early {false};
};

class RestAdaptersTest : public RestClientFixture {
protected:
    RewriteRequest rewriteRequest()
    {
        return RewriteRequest {"rw-1", "hi", StyleChoice::asSpoken, std::nullopt, {}, AppContext {"com.example.mail"}};
    }

    // The deadline runs when the test says so.
    RewriteAdapter makeRewriter()
    {
        RewriteAdapterOptions options;
        // Takes the place of the adapter's timer: the delay is noted and the work is kept until
        // the test calls deadline(). A second rewrite replaces the work of the first. The lambda
        // refers to the fixture, so the adapter must not outlive it.
        options.after = [this](Seconds delay, std::function<void()> work) {
            deadlines.push_back(delay);
            deadline = std::move(work);
        };
        return RewriteAdapter(client, options);
    }

    std::vector<Seconds> deadlines;
    std::function<void()> deadline;
};

TEST_F(RestAdaptersTest, ARewriteAnsweredInTimeCompletesOnceAndTheDeadlineThenDoesNothing)
{
    RewriteAdapter rewriter = makeRewriter();
    // A guard that is not ok still gives Rewritten, with the flag false and the missing words
    // passed on.
    service.answer(200, R"({"text": "Hello.", "guard": {"ok": false, "missing": ["Zorvi"]}})");
    Completions<RewriteOutcome> done;
    rewriter.rewrite(rewriteRequest(), done.callback());
    done.returned = true;

    ASSERT_TRUE(done.wait());
    EXPECT_EQ(deadlines, std::vector<Seconds> {Seconds(20)});
    // The answer has already completed the call, so running the deadline now must not add a second
    // value.
    deadline();
    EXPECT_EQ(done.values, (std::vector<RewriteOutcome> {Rewritten {"Hello.", false, {"Zorvi"}}}));
    EXPECT_FALSE(done.early);
}

TEST_F(RestAdaptersTest, ARewritePastItsDeadlineFailsOnceAndItsLateAnswerIsDropped)
{
    RewriteAdapter rewriter = makeRewriter();
    service.answer(200, R"({"text": "Hello.", "guard": {"ok": true}})");
    service.hold();
    Completions<RewriteOutcome> done;
    rewriter.rewrite(rewriteRequest(), done.callback());
    done.returned = true;
    // Makes sure that the deadline falls on a request already with the service, whose answer is
    // being held back.
    ASSERT_TRUE(waitUntil([this] { return service.requests().size() == 1; }));

    deadline();
    service.release();

    EXPECT_EQ(done.values, (std::vector<RewriteOutcome> {RewriteFailed {}}));
    // Once a later call has gone through, anything the abandoned one produced has arrived too.
    awaitTask(client->deleteAllHistory());
    EXPECT_EQ(done.values.size(), 1U);
}

TEST_F(RestAdaptersTest, RewriteOutcomesForUpdatesFailuresAndSignOut)
{
    RewriteAdapter rewriter = makeRewriter();
    struct Case {
        int status;
        const char* body;
        RewriteOutcome outcome;
    };
    // The 200 without a guard fails although its text is there. Of the error statuses, the 426
    // with update_required has its own outcome; 422 and 503 give RewriteFailed.
    const Case cases[] = {
        {426, R"({"error": {"code": "update_required", "message": "update"}})", RewriteUpdateRequired {}},
        {422, R"({"error": {"code": "too_long", "message": "long"}})", RewriteFailed {}},
        {200, R"({"text": "Hello."})", RewriteFailed {}},
        {503, "", RewriteFailed {}},
    };
    for (const auto& c : cases) {
        service.answer(c.status, c.body);
        Completions<RewriteOutcome> done;
        rewriter.rewrite(rewriteRequest(), done.callback());
        ASSERT_TRUE(done.wait());
        EXPECT_EQ(done.values, std::vector<RewriteOutcome> {c.outcome}) << c.status << c.body;
    }

    // Counted before signing out, so the comparison at the end shows that the signed-out rewrite
    // sent no request.
    auto sent = service.requests().size();
    tokens->token = std::nullopt;
    tokens->signedOut = true;
    Completions<RewriteOutcome> signedOut;
    rewriter.rewrite(rewriteRequest(), signedOut.callback());
    signedOut.returned = true;
    ASSERT_TRUE(signedOut.wait());
    EXPECT_EQ(signedOut.values, std::vector<RewriteOutcome> {RewriteFailed {}});
    EXPECT_FALSE(signedOut.early);
    EXPECT_EQ(service.requests().size(), sent);
}

TEST_F(RestAdaptersTest, TransformOutcomes)
{
    TransformAdapter transformer(client);
    const TransformRequest request {
        "tr-1", "hi", "formal", AppContext {"com.example.mail", "", std::nullopt, false}, {}};
    struct Case {
        int status;
        const char* body;
        TransformOutcome outcome;
    };
    // Empty text is a valid result, while a 201 fails even with a readable body. A 422 is told
    // apart by its code: too_long has its own outcome and unsafe is a plain failure.
    const Case cases[] = {
        {200, R"({"text": ""})", Transformed {""}},
        {201, R"({"text": "x"})", TransformFailed {}},
        {200, R"({"words": "x"})", TransformFailed {}},
        {422, R"({"error": {"code": "too_long", "message": "long"}})", TransformTooLong {}},
        {422, R"({"error": {"code": "unsafe", "message": "no"}})", TransformFailed {}},
        {426, R"({"error": {"code": "update_required", "message": "update"}})", TransformUpdateRequired {}},
        {503, "", TransformFailed {}},
    };
    for (const auto& c : cases) {
        service.answer(c.status, c.body);
        Completions<TransformOutcome> done;
        transformer.transform(request, done.callback());
        done.returned = true;
        ASSERT_TRUE(done.wait());
        EXPECT_EQ(done.values, std::vector<TransformOutcome> {c.outcome}) << c.status << c.body;
        EXPECT_FALSE(done.early);
    }
    // Looks at the request of the last case: the key is absent altogether, not present with null
    // or an empty string.
    EXPECT_FALSE(Json::parse(service.lastRequest().body)["context"].contains("windowTitle"));

    auto sent = service.requests().size();
    tokens->token = std::nullopt;
    tokens->signedOut = true;
    Completions<TransformOutcome> signedOut;
    transformer.transform(request, signedOut.callback());
    ASSERT_TRUE(signedOut.wait());
    EXPECT_EQ(signedOut.values, std::vector<TransformOutcome> {TransformFailed {}});
    EXPECT_EQ(service.requests().size(), sent);
}

TEST_F(RestAdaptersTest, TheOtherAdaptersCompleteLaterOnTheMainThread)
{
    InsightsAdapter insights(client);
    // The text "many" makes the record undecodable, which reaches the callback as nullopt.
    service.answer(200, R"({"lifetimeWords": "many"})");
    Completions<std::optional<InsightsResponse>> record;
    insights.insights(record.callback());
    record.returned = true;
    ASSERT_TRUE(record.wait());
    EXPECT_EQ(record.values.at(0), std::nullopt);
    EXPECT_FALSE(record.early);

    // The same 429 becomes VoiceProfileRateLimited here and ExportRequestAnswer::limit for the
    // export request further down.
    service.answer(429);
    Completions<VoiceProfileResult> voice;
    insights.voiceProfile({}, voice.callback());
    voice.returned = true;
    ASSERT_TRUE(voice.wait());
    EXPECT_EQ(voice.values.at(0), VoiceProfileResult(VoiceProfileRateLimited {}));

    MilestoneClaimAdapter claims(client);
    service.answer(200, R"({"claimed": true})");
    Completions<std::optional<bool>> claimed;
    claims.claim({MilestoneKind::streak, 7}, claimed.callback());
    claimed.returned = true;
    ASSERT_TRUE(claimed.wait());
    EXPECT_EQ(claimed.values.at(0), true);

    DataExportAdapter exports(client);
    service.answer(200, R"({"status": "none"})");
    Completions<std::optional<ExportStatus>> status;
    exports.status(status.callback());
    status.returned = true;
    ASSERT_TRUE(status.wait());
    EXPECT_EQ(status.values.at(0), ExportStatus(ExportNone {}));
    service.answer(429);
    Completions<ExportRequestAnswer> requested;
    exports.request(requested.callback());
    requested.returned = true;
    ASSERT_TRUE(requested.wait());
    EXPECT_EQ(requested.values.at(0), ExportRequestAnswer::limit);

    SupportAdapter support(client);
    service.answer(422);
    Completions<SupportAnswer> sent;
    support.send(SupportMessage {SupportKind::support, "Help"}, sent.callback());
    sent.returned = true;
    ASSERT_TRUE(sent.wait());
    EXPECT_EQ(sent.values.at(0), SupportAnswer::invalid);

    // The insights record had its own check above; these are the other five calls.
    for (bool early : {voice.early, claimed.early, status.early, requested.early, sent.early})
        EXPECT_FALSE(early);
}

} // namespace
