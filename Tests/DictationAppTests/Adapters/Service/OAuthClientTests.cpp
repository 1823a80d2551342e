/*
 * Exercises sign-in, token renewal and the reachability check of the OAuth client against two
 * loopback servers, one for production and one for staging. beginSignIn returns the page address
 * with a state and a PKCE challenge, and complete takes the browser's redirect, checks the state
 * and exchanges the code with the provider where that sign-in began. Renewals go to the
 * environment the client was made for instead. Results come through callbacks, in most cases only
 * after the event loop has turned, and each test also compares the captured log lines.
 */
#include "Adapters/Service/OAuthClient.h"

#include "Auth/Base64URL.h"
#include "Auth/OAuthRequests.h"
#include "Auth/PKCE.h"
#include "Support/CapturedDiagnostics.h"
#include "AppTestSupport/EventLoop.h"
#include "AppTestSupport/LoopbackHttpServer.h"
#include "AppTestSupport/StandInServer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi::app {
namespace {

using testing::ElementsAre;

// Nothing listens on the chosen port, so a connection is refused and no HTTP status ever arrives.
QUrl closedPortBase()
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(test::StandInServer::freePort()));
}

// Only the middle part of the three is real: base64url of a JSON object holding the email. The
// outer parts just give the token its shape.
std::string idToken(const std::string& email)
{
    return "h." + Base64URL::encode(bytesOf(R"({"email":")" + email + R"("})")) + ".s";
}

class OAuthClientTests : public testing::Test {
protected:
    // The client runs for production; staging's provider is a second server.
    std::unique_ptr<OAuthClient> makeClient(QUrl production, QUrl staging, OAuthClient::Limits limits = {})
    {
        // The lookup captures both addresses by value, because the client may call it after this
        // function's parameters are gone.
        return std::make_unique<OAuthClient>(
            ApiEnvironment::production, log.diagnostics(),
            [=](ApiEnvironment env) { return env == ApiEnvironment::production ? production : staging; }, limits);
    }

    static std::string queryValue(const QUrl& url, const QString& name)
    {
        // Full decoding lets the value be compared as plain text. A name that is not in the query
        // gives an empty string.
        return QUrlQuery(url).queryItemValue(name, QUrl::FullyDecoded).toStdString();
    }

    // Plays the part of the browser: it begins a sign-in, reads the state from the page address
    // and puts it in the redirect. The state has to come from this same beginSignIn, or the
    // callback would not match the pending sign-in. If no answer arrives, the caller gets
    // OAuthNotACallback, which differs from the failure it expects.
    OAuthClient::SignInResult completeSignIn(OAuthClient& client, ApiEnvironment env, const std::string& code)
    {
        const QUrl page = client.beginSignIn(env);
        const QString callback
            = QStringLiteral("zorvi://auth/callback?code=%1&state=%2")
                  .arg(QString::fromStdString(code), QString::fromStdString(queryValue(page, QStringLiteral("state"))));
        std::optional<OAuthClient::SignInResult> result;
        client.complete(QUrl(callback), [&](OAuthClient::SignInResult answer) { result = std::move(answer); });
        EXPECT_TRUE(test::waitUntil([&] { return result.has_value(); }));
        return result.value_or(OAuthClient::SignInError {OAuthNotACallback {}});
    }

    LoopbackHttpServer production;
    LoopbackHttpServer staging;
    CapturedDiagnostics log;
};

TEST_F(OAuthClientTests, TheCodeIsExchangedWithTheProviderTheSignInBeganWith)
{
    staging.answer(200,
        R"({"access_token":"acc","expires_in":3600,"refresh_token":"ref","id_token":")" + idToken("u@example.com")
            + R"("})");
    auto client = makeClient(production.base(), staging.base());
    // The client was made for production, so starting at staging shows whether the exchange
    // follows the sign-in or the client.
    const QUrl page = client->beginSignIn(ApiEnvironment::staging);
    // A SHA-256 digest has 32 bytes, which base64url without padding writes as 43 characters.
    EXPECT_EQ(queryValue(page, QStringLiteral("code_challenge")).size(), 43U);
    // The browser is handed the address exactly as built, escapes and all.
    EXPECT_EQ(page.toEncoded().toStdString(),
        OAuthRequests::authorizeURL(ApiEnvironment::staging, queryValue(page, QStringLiteral("code_challenge")),
            queryValue(page, QStringLiteral("state"))));

    std::optional<OAuthClient::SignInResult> result;
    // The code holds an escaped slash and must reach the provider as c%2F1, not as c%252F1. To
    // arg, the %2 here looks like a second place marker, but one call fills only the lowest
    // number, so the escape survives. A second arg call would overwrite it.
    client->complete(QUrl(QStringLiteral("zorvi://auth/callback?state=%1&code=c%2F1")
                              .arg(QString::fromStdString(queryValue(page, QStringLiteral("state"))))),
        [&](OAuthClient::SignInResult answer) { result = std::move(answer); });
    ASSERT_TRUE(test::waitUntil([&] { return result.has_value(); }));

    const auto* signedIn = std::get_if<OAuthClient::SignedIn>(&*result);
    ASSERT_NE(signedIn, nullptr);
    EXPECT_EQ(signedIn->tokens.accessToken, "acc");
    EXPECT_EQ(signedIn->tokens.refreshToken, "ref");
    EXPECT_EQ(signedIn->email, "u@example.com");

    EXPECT_TRUE(production.requests().empty());
    const auto requests = staging.requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/oauth/token");
    EXPECT_EQ(requests[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].accept, "application/json");
    // The expected text stops right before the verifier, which is new for each sign-in and is
    // checked on its own below. The rfind at position 0 tests that the body starts with this text.
    const std::string prefix = "grant_type=authorization_code&code=c%2F1&redirect_uri=zorvi%3A%2F%2Fauth%2Fcallback"
                               "&client_id=Qm4TzR8vLp2KwX7c&code_verifier=";
    ASSERT_EQ(requests[0].body.rfind(prefix, 0), 0U) << requests[0].body;
    const std::string verifier = requests[0].body.substr(prefix.size());
    EXPECT_EQ(verifier.size(), 43U);
    // Hashing the verifier that was sent must give the challenge from the page address, since this
    // is how a PKCE provider ties the exchange to the sign-in.
    EXPECT_EQ(PKCE::challenge(verifier), queryValue(page, QStringLiteral("code_challenge")));
    EXPECT_THAT(log.texts(), ElementsAre("sign-in: tokens received"));
}

TEST_F(OAuthClientTests, ARefusedRedirectCompletesAtOnceAndSendsNothing)
{
    auto client = makeClient(production.base(), staging.base());
    std::optional<OAuthClient::SignInResult> result;
    client->complete(QUrl(QStringLiteral("zorvi://auth/callback?state=x&code=y")),
        [&](OAuthClient::SignInResult answer) { result = std::move(answer); });
    // There is no wait here because a refusal must call back before complete returns. A pending
    // sign-in was never begun, so the state cannot match anything.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, OAuthClient::SignInResult(OAuthClient::SignInError {OAuthNoPendingSignIn {}}));
    EXPECT_THAT(log.texts(), ElementsAre("sign-in callback refused: no pending sign-in"));
    EXPECT_TRUE(production.requests().empty());
    EXPECT_TRUE(staging.requests().empty());
}

TEST_F(OAuthClientTests, AnExchangeWithoutARefreshTokenOrWithoutAnAnswerFails)
{
    // The answer has status 200 but no refresh token, which a sign-in cannot do without, so it
    // counts as a failed exchange although the log shows 200.
    production.answer(200, R"({"access_token":"acc","expires_in":3600})");
    auto client = makeClient(production.base(), closedPortBase());
    const OAuthClient::SignInResult failed = OAuthClient::SignInError {OAuthClient::ExchangeFailed {}};
    EXPECT_EQ(completeSignIn(*client, ApiEnvironment::production, "c"), failed);
    EXPECT_EQ(completeSignIn(*client, ApiEnvironment::staging, "c"), failed);
    // Status -1 stands for an exchange that got no HTTP answer, here because the staging port is
    // closed.
    EXPECT_THAT(log.texts(),
        ElementsAre("sign-in: code exchange failed status=200", "sign-in: code exchange failed status=-1"));
}

TEST_F(OAuthClientTests, RenewalsUseTheClientsOwnProviderAndMapTheAnswer)
{
    auto client = makeClient(production.base(), staging.base());
    struct Case {
        int status;
        std::string body;
        std::string logged;
        bool revoked;
    };
    // Both cases carry the same error body, so the status decides: 400 with invalid_grant means
    // the token is revoked, while 500 only means that the provider is unavailable for now.
    const Case cases[] = {
        {400, R"({"error":"invalid_grant"})", "token refresh: revoked status=400", true},
        {500, R"({"error":"invalid_grant"})", "token refresh: unavailable status=500", false},
    };
    for (const auto& c : cases) {
        // ElementsAre compares the whole log, so lines from the previous case have to go first.
        log.clear();
        production.answer(c.status, c.body);
        std::optional<RefreshOutcome> outcome;
        client->refresh("r+1", [&](RefreshOutcome answer) { outcome = std::move(answer); });
        ASSERT_TRUE(test::waitUntil([&] { return outcome.has_value(); }));
        EXPECT_EQ(*outcome, c.revoked ? RefreshOutcome(RefreshRevoked {}) : RefreshOutcome(RefreshUnavailable {}));
        EXPECT_THAT(log.texts(), ElementsAre(c.logged));
    }

    log.clear();
    // A renewal may leave out the refresh token. It still succeeds, with an empty refreshToken,
    // whereas the same gap makes a sign-in fail.
    production.answer(200, R"({"access_token":"new","expires_in":3600,"id_token":")" + idToken("x@y.z") + R"("})");
    std::optional<RefreshOutcome> outcome;
    client->refresh("r+1", [&](RefreshOutcome answer) { outcome = std::move(answer); });
    ASSERT_TRUE(test::waitUntil([&] { return outcome.has_value(); }));
    const auto* tokens = std::get_if<RefreshTokens>(&*outcome);
    ASSERT_NE(tokens, nullptr);
    EXPECT_EQ(tokens->tokens.accessToken, "new");
    EXPECT_EQ(tokens->tokens.refreshToken, "");
    EXPECT_THAT(log.texts(), ElementsAre("token refresh: tokens status=200"));

    // This covers all three renewals. The plus in r+1 must be sent as %2B, because a bare plus
    // means a space in form encoding.
    for (const auto& request : production.requests())
        EXPECT_EQ(request.body, "grant_type=refresh_token&refresh_token=r%2B1&client_id=Bn6JqE3sYt9DfH5r");
    EXPECT_TRUE(staging.requests().empty());
}

TEST_F(OAuthClientTests, AnyHttpAnswerMeansTheProviderIsReachable)
{
    // Even a 404 proves that a server answered, so only the lack of an answer may count as
    // unreachable.
    production.answer(404, "");
    auto client = makeClient(production.base(), closedPortBase());
    std::vector<bool> answers;
    client->checkReachable(ApiEnvironment::production, [&](bool reachable) { answers.push_back(reachable); });
    // The second check starts after the first has answered, which fixes the order of both the
    // answers and the log lines.
    ASSERT_TRUE(test::waitUntil([&] { return answers.size() == 1; }));
    client->checkReachable(ApiEnvironment::staging, [&](bool reachable) { answers.push_back(reachable); });
    ASSERT_TRUE(test::waitUntil([&] { return answers.size() == 2; }));

    EXPECT_THAT(answers, ElementsAre(true, false));
    ASSERT_EQ(production.requests().size(), 1U);
    EXPECT_EQ(production.requests()[0].path, "/.well-known/openid-configuration");
    EXPECT_THAT(log.texts(), ElementsAre("sign-in page reachable=true", "sign-in page reachable=false"));
}

TEST_F(OAuthClientTests, ATricklingDiscoveryPageIsEndedByTheWholeExchangeBound)
{
    // Answers with a long page and sends it a byte at a time, never silent for long.
    QTcpServer trickler;
    ASSERT_TRUE(trickler.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&trickler, &QTcpServer::newConnection, [&trickler] {
        QTcpSocket* socket = trickler.nextPendingConnection();
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n");
        // The timer belongs to the socket and is deleted with it, so it cannot write to a socket
        // that is gone. At one byte every 20 ms, the promised 100,000 bytes would take 2,000
        // seconds.
        auto* drip = new QTimer(socket);
        QObject::connect(drip, &QTimer::timeout, socket, [socket] { socket->write(" "); });
        drip->start(20);
    });
    using std::chrono::milliseconds;
    // The 20 ms between bytes is far below even the smallest of these limits, so a limit on
    // silence alone would never end the request. Only one on the whole exchange can.
    auto client = makeClient(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(trickler.serverPort())), closedPortBase(),
        {milliseconds(15'000), milliseconds(600), milliseconds(300)});
    std::optional<bool> reachable;
    client->checkReachable(ApiEnvironment::production, [&](bool answer) { reachable = answer; });
    ASSERT_TRUE(test::waitUntil([&] { return reachable.has_value(); }, 5000));
    // A 200 status line had already arrived, but the page was never completed, so the provider
    // counts as unreachable.
    EXPECT_FALSE(*reachable);
    EXPECT_THAT(log.texts(), ElementsAre("sign-in page reachable=false"));
}

} // namespace
} // namespace zorvi::app
