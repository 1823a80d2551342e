/*
 * Tests the sign-in flow from its encodings up to the redirect that ends it. Base64URL and PKCE
 * turn fixed bytes into the verifier, challenge and state, and OAuthRequests places them in
 * addresses and form bodies. The flow tests call begin, read the state out of the returned address
 * and hand redirects to take, which answers with a grant or a reason for refusal. A clock held by
 * the fixture lets them step past the expiry without waiting.
 */
#include "Auth/Base64URL.h"
#include "Auth/OAuthFlow.h"
#include "Auth/OAuthRequests.h"
#include "Auth/PKCE.h"
#include "Support/Url.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(Base64URLTests, UsesTheUrlAlphabetWithoutPadding)
{
    // Standard Base64 of these bytes is "+/+/" and "+/8=".
    EXPECT_EQ(Base64URL::encode(Bytes {0xFB, 0xFF, 0xBF}), "-_-_");
    EXPECT_EQ(Base64URL::encode(Bytes {0xFB, 0xFF}), "-_8");
    // Without padding the length is the bit count divided by six, rounded up: 256 bits give 43
    // characters and 128 bits give 22.
    EXPECT_EQ(Base64URL::encode(Bytes(32, 0xAB)).size(), 43U);
    EXPECT_EQ(Base64URL::encode(Bytes(16, 0xAB)).size(), 22U);
}

TEST(Base64URLTests, DecodePadsShortTextAndRejectsForeignCharacters)
{
    EXPECT_EQ(Base64URL::decode("-_8"), (Bytes {0xFB, 0xFF}));
    // Two characters carry 12 bits, enough for one byte; three carry 18, enough for two.
    EXPECT_EQ(Base64URL::decode("QQ"), (Bytes {'A'}));
    EXPECT_EQ(Base64URL::decode("QUI"), (Bytes {'A', 'B'}));
    EXPECT_EQ(Base64URL::decode("QUJD"), (Bytes {'A', 'B', 'C'}));
    EXPECT_EQ(Base64URL::decode("QU*D"), std::nullopt);
    // Five characters leave one over after a full group of four, and its six bits cannot make a
    // byte, so the whole text is refused.
    EXPECT_EQ(Base64URL::decode("QUJDR"), std::nullopt);
}

TEST(PKCETests, MatchesTheS256TestVector)
{
    const Bytes random {116, 24, 223, 180, 151, 153, 224, 37, 79, 250, 96, 125, 216, 173, 187, 186, 22, 212, 37, 77,
        105, 214, 191, 240, 91, 88, 5, 88, 83, 132, 141, 121};
    // The verifier is the 43-character text of the 32 bytes, and the challenge is the encoded
    // SHA-256 of that text, not of the raw bytes.
    const std::string verifier = PKCE::verifier(random);
    EXPECT_EQ(verifier, "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
    EXPECT_EQ(PKCE::challenge(verifier), "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(OAuthRequestsTests, QueryEscapesEverythingButTheUnreservedCharacters)
{
    EXPECT_EQ(OAuthRequests::query({}), "");
    // Pairs keep the order given, a space becomes %20 and not a plus sign, and é is escaped as its
    // two UTF-8 bytes, C3 A9.
    EXPECT_EQ(OAuthRequests::query({{"b name", "Az09-._~"}, {"a", "x/y:z +&=é"}}),
        "b%20name=Az09-._~&a=x%2Fy%3Az%20%2B%26%3D%C3%A9");
}

TEST(OAuthRequestsTests, AuthorizeAddressAndFormsHaveTheirExactFieldsInOrder)
{
    EXPECT_EQ(OAuthRequests::authorizeURL(ApiEnvironment::staging, "CH", "ST"),
        signInBase(ApiEnvironment::staging)
            + "/oauth/authorize?response_type=code&client_id=Qm4TzR8vLp2KwX7c"
              "&redirect_uri=zorvi%3A%2F%2Fauth%2Fcallback&scope=openid%20email%20profile%20offline_access"
              "&code_challenge=CH&code_challenge_method=S256&state=ST");
    EXPECT_EQ(
        OAuthRequests::tokenURL(ApiEnvironment::production), signInBase(ApiEnvironment::production) + "/oauth/token");
    EXPECT_EQ(OAuthRequests::codeExchangeForm("c/1", "v", "id"),
        "grant_type=authorization_code&code=c%2F1&redirect_uri=zorvi%3A%2F%2Fauth%2Fcallback&client_id=id"
        "&code_verifier=v");
    // The plus sign must be escaped, because a form decoder would read a bare one as a space and
    // change the token.
    EXPECT_EQ(OAuthRequests::refreshForm("r+1", "id"), "grant_type=refresh_token&refresh_token=r%2B1&client_id=id");
}

class OAuthFlowTests : public testing::Test {
protected:
    // Fixed, so that grant() can work out the same verifier that begin() handed to the flow.
    const Bytes verifierBytes = Bytes(32, 7);

    // Begins a sign-in and answers the state the provider will send back.
    std::string begin(ApiEnvironment env = ApiEnvironment::staging)
    {
        began = now;
        const std::string address
            = flow.begin(env, verifierBytes, Bytes {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
        const auto parts = Url::split(address);
        const auto items = Url::queryItems(*parts->query);
        for (const auto& item : *items) {
            // The state is taken from the address itself, as the provider would see it, so the
            // tests do not depend on how it was encoded.
            if (item.name == "state")
                return *item.value;
        }
        // ASSERT macros return without a value and cannot be used in a method that returns a
        // string, so the failure is recorded and an empty state goes back.
        ADD_FAILURE() << "no state in " << address;
        return {};
    }

    OAuthFlow::TakeResult take(const std::string& url) { return flow.take(url); }

    OAuthGrant grant(const std::string& code, ApiEnvironment env = ApiEnvironment::staging) const
    {
        return {code, PKCE::verifier(verifierBytes), env};
    }

    // The fixture's clock; it moves when a test adds to it.
    TimePoint now = fromUnixSeconds(1'700'000'000);
    TimePoint began;
    // The lambda reads now at the time of the call, so a change to now takes effect in the flow at
    // once.
    OAuthFlow flow {[this] { return now; }};
};

TEST_F(OAuthFlowTests, TheStateIsTheBase64OfItsBytesAndTheChallengeBelongsToTheVerifier)
{
    const std::string address = flow.begin(ApiEnvironment::production, verifierBytes, Bytes(16, 0xFF));
    // 128 one-bits make 21 underscores for the first 126 bits; the last two bits, padded with four
    // zeros, are 110000, which is 48, or "w".
    EXPECT_NE(address.find("&state=_____________________w"), std::string::npos);
    EXPECT_NE(
        address.find("code_challenge=" + PKCE::challenge(PKCE::verifier(verifierBytes)) + "&"), std::string::npos);
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // check.
    EXPECT_EQ(
        address.rfind(signInBase(ApiEnvironment::production) + "/oauth/authorize?response_type=code&client_id=Bn6", 0),
        0U);
}

TEST_F(OAuthFlowTests, RefusalsThatLeaveTheSignInPending)
{
    const std::string state = begin();
    // A path in another case, another host, another scheme and plain text are not callbacks. The
    // path is case-sensitive, while the accepted redirect further down shows that scheme and host
    // are not.
    const std::string cases[] = {
        "zorvi://auth/Callback?state=" + state + "&code=c",
        "zorvi://other/callback?state=" + state + "&code=c",
        "https://auth/callback?state=" + state + "&code=c",
        "not a url",
    };
    for (const auto& url : cases)
        EXPECT_EQ(take(url), OAuthFlow::TakeResult(OAuthNotACallback {})) << url;

    // Swaps the last character for a different one and keeps the length. Here the state's final
    // byte is 16, whose low two bits are 00, so it ends in "A" and the swap gives "B"; those
    // differ only in padding bits, so the state must be compared as text and not as decoded bytes.
    const std::string wrongLast = state.substr(0, state.size() - 1) + (state.back() == 'A' ? "B" : "A");
    // With two state items the first one counts, so a correct second one does not help. A state
    // without a value, a missing state and a shortened one are mismatches too.
    const std::string mismatches[] = {
        "zorvi://auth/callback?state=" + wrongLast + "&code=c",
        "zorvi://auth/callback?state=" + wrongLast + "&state=" + state + "&code=c",
        "zorvi://auth/callback?state&code=c",
        "zorvi://auth/callback?code=c",
        "zorvi://auth/callback?state=" + state.substr(1) + "&code=c",
    };
    for (const auto& url : mismatches)
        EXPECT_EQ(take(url), OAuthFlow::TakeResult(OAuthStateMismatch {})) << url;

    EXPECT_TRUE(flow.isPending());
    // The earlier refusals did not use up the sign-in, so the right state still succeeds, and the
    // code arrives with %2F decoded to a slash.
    EXPECT_EQ(take("ZORVI://Auth/callback?code=a%2Fb&state=" + state), OAuthFlow::TakeResult(grant("a/b")));
    EXPECT_FALSE(flow.isPending());
    EXPECT_EQ(take("zorvi://auth/callback?code=a&state=" + state), OAuthFlow::TakeResult(OAuthNoPendingSignIn {}));
}

TEST_F(OAuthFlowTests, TheRightStateEndsTheSignInWhateverElseTheRedirectSays)
{
    struct Case {
        std::string query;
        OAuthFlow::TakeResult expected;
    };
    // An error wins over a code, even when its text is empty. A code that is empty or has no value
    // counts as missing, and of two codes the first is used.
    const Case cases[] = {
        {"error=access_denied&code=c", OAuthDenied {"access_denied"}},
        {"error=", OAuthDenied {""}},
        {"code=", OAuthMissingCode {}},
        {"code", OAuthMissingCode {}},
        {"", OAuthMissingCode {}},
        {"code=first&code=second", grant("first")},
    };
    for (const auto& c : cases) {
        // A redirect with the right state uses up the sign-in whatever the outcome, so each case
        // needs its own begin.
        const std::string state = begin();
        const std::string url = "zorvi://auth/callback?state=" + state + (c.query.empty() ? "" : "&" + c.query);
        EXPECT_EQ(take(url), c.expected) << c.query;
        EXPECT_EQ(take(url), OAuthFlow::TakeResult(OAuthNoPendingSignIn {})) << c.query;
    }
}

TEST_F(OAuthFlowTests, APendingSignInLastsExactlySixHundredSeconds)
{
    std::string state = begin(ApiEnvironment::local);
    // The limit is inclusive: at exactly 600 seconds the sign-in is still pending and can be
    // taken.
    now += std::chrono::seconds(600);
    EXPECT_TRUE(flow.isPending());
    EXPECT_EQ(flow.expiresAt(), now);
    EXPECT_EQ(take("zorvi://auth/callback?state=" + state + "&code=c"),
        OAuthFlow::TakeResult(grant("c", ApiEnvironment::local)));

    state = begin();
    now += std::chrono::milliseconds(600'500);
    EXPECT_FALSE(flow.isPending());
    EXPECT_EQ(flow.expiresAt(), std::nullopt);
    // Expiry is reported once. That take forgets the sign-in, so repeating the redirect finds
    // nothing pending.
    EXPECT_EQ(take("zorvi://auth/callback?state=" + state + "&code=c"), OAuthFlow::TakeResult(OAuthExpired {}));
    EXPECT_EQ(take("zorvi://auth/callback?state=" + state + "&code=c"), OAuthFlow::TakeResult(OAuthNoPendingSignIn {}));
}

TEST_F(OAuthFlowTests, ANewBeginReplacesTheEarlierSignInAndCancelForgetsIt)
{
    const std::string first = begin();
    // Sixteen zero bytes give a state different from the first one, so the earlier redirect now
    // fails as a mismatch; after cancel the same redirect finds nothing to compare with.
    flow.begin(ApiEnvironment::production, verifierBytes, Bytes(16, 0));
    EXPECT_EQ(take("zorvi://auth/callback?state=" + first + "&code=c"), OAuthFlow::TakeResult(OAuthStateMismatch {}));
    flow.cancel();
    EXPECT_FALSE(flow.isPending());
    EXPECT_EQ(take("zorvi://auth/callback?state=" + first + "&code=c"), OAuthFlow::TakeResult(OAuthNoPendingSignIn {}));
}

TEST(OAuthCallbackErrorTests, ReasonWordsNeverCarryTheProviderText)
{
    // The provider's error text is outside input, so the word given for a denial is fixed and
    // leaves the text out.
    EXPECT_EQ(reasonWord(OAuthDenied {"secret detail"}), "denied");
    EXPECT_EQ(reasonWord(OAuthNoPendingSignIn {}), "no pending sign-in");
    EXPECT_EQ(reasonWord(OAuthStateMismatch {}), "state mismatch");
}

} // namespace
} // namespace zorvi
