/*
 * Runs the network side of a browser sign-in and later renews its tokens. beginSignIn starts an
 * attempt in m_flow, and complete takes the grant back from that same object, so the begin call
 * must come first. The code exchange and the refresh both go through post, which reduces a reply
 * to an optional status and an optional body for TokenResponse::parse to judge. The timers end a
 * slow request with abort, which still emits finished, so a waiting completion gets a failure
 * rather than silence.
 */
#include "Adapters/Service/OAuthClient.h"

#include "Auth/OAuthRequests.h"
#include "Auth/TokenResponse.h"
#include "Support/Url.h"

#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <nlohmann/json.hpp>
#include <openssl/rand.h>
#include <random>

namespace zorvi::app {

namespace {

// Sign-in requests keep no cookies between them.
class NoCookies final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

Bytes randomBytes(std::size_t count)
{
    Bytes bytes(count);
    // RAND_bytes reports success only with 1; on anything else the whole buffer is filled again,
    // one device draw per byte.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        std::random_device device;
        for (auto& byte : bytes)
            byte = static_cast<std::uint8_t>(device());
    }
    return bytes;
}

// Transport failures (connection, time-out, proxy) carry no HTTP answer;
// every other reply that has a status is an answer, whatever the status.
std::optional<int> httpStatus(const QNetworkReply& reply)
{
    const int error = reply.error();
    // Qt numbers its connection and proxy errors below ContentAccessDenied and the HTTP ones from
    // there up. A 404 therefore passes and returns 404, while an aborted request counts as no
    // answer even if its headers had already arrived.
    if (error >= QNetworkReply::ConnectionRefusedError && error < QNetworkReply::ContentAccessDenied)
        return std::nullopt;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return std::nullopt;
    return status.toInt();
}

QUrl appended(const QUrl& base, const QString& component)
{
    return QUrl(QString::fromStdString(Url::appendingPath(base.toString().toStdString(), component.toStdString())));
}

// Log text only: -1 stands for a request that got no HTTP answer.
std::string statusText(std::optional<int> status)
{
    return std::to_string(status.value_or(-1));
}

} // namespace

OAuthClient::OAuthClient(
    ApiEnvironment env, Diagnostics diagnostics, ProviderBase providerBase, Limits limits, QObject* parent)
    : QObject(parent)
    , m_env(env)
    , m_diagnostics(std::move(diagnostics))
    , m_providerBase(std::move(providerBase))
    , m_limits(limits)
{
    if (!m_providerBase)
        m_providerBase = [](ApiEnvironment env) { return QUrl(QString::fromStdString(signInBase(env))); };
    // The manager owns the jar, so it needs no delete here.
    m_network.setCookieJar(new NoCookies(&m_network));
    // Redirects are followed, but not from https down to http.
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QUrl OAuthClient::beginSignIn(ApiEnvironment env)
{
    // Each call draws new random bytes, so no two attempts share them. Strict parsing yields an
    // invalid URL for a malformed address instead of quietly repairing it.
    return QUrl(QString::fromStdString(m_flow.begin(env, randomBytes(32), randomBytes(16))), QUrl::StrictMode);
}

QUrl OAuthClient::tokenURL(ApiEnvironment env) const
{
    return appended(m_providerBase(env), QStringLiteral("oauth/token"));
}

void OAuthClient::checkReachable(ApiEnvironment env, std::function<void(bool)> completion)
{
    QNetworkRequest request(appended(m_providerBase(env), QStringLiteral(".well-known/openid-configuration")));
    request.setTransferTimeout(static_cast<int>(m_limits.reachability.count()));
    QNetworkReply* reply = m_network.get(request);
    // A page that trickles in never trips the idle time-out; the whole check is bounded too.
    QTimer::singleShot(m_limits.resource, reply, [reply] { reply->abort(); });
    // With this as the context object, the handler is dropped if the client is destroyed first.
    connect(reply, &QNetworkReply::finished, this, [this, reply, completion = std::move(completion)] {
        reply->deleteLater();
        const bool reachable = httpStatus(*reply).has_value();
        m_diagnostics.log(std::string("sign-in page reachable=") + (reachable ? "true" : "false"));
        completion(reachable);
    });
}

void OAuthClient::complete(const QUrl& callback, std::function<void(SignInResult)> completion)
{
    // The fully encoded form keeps percent escapes in the query intact for the flow to parse.
    auto taken = m_flow.take(callback.toString(QUrl::FullyEncoded).toStdString());
    if (auto* refused = std::get_if<OAuthCallbackError>(&taken)) {
        // The reason is logged before the next line moves the error away.
        m_diagnostics.log("sign-in callback refused: " + std::string(reasonWord(*refused)));
        completion(SignInError {std::move(*refused)});
        return;
    }
    const OAuthGrant grant = std::get<OAuthGrant>(std::move(taken));
    // The exchange goes to the provider the sign-in began with, which may not be this client's.
    post(OAuthRequests::codeExchangeForm(grant.code, grant.verifier, clientId(grant.env)), tokenURL(grant.env),
        [this, completion = std::move(completion)](std::optional<int> status, std::optional<std::string> body) {
            auto parsed = TokenResponse::parse(status, body, std::chrono::system_clock::now());
            // Tokens without a refresh token count as a failed exchange here, since the session
            // could not be renewed later; refresh makes no such check.
            if (auto* issued = std::get_if<TokenResponse::Tokens>(&parsed);
                issued && !issued->tokens.refreshToken.empty()) {
                m_diagnostics.log("sign-in: tokens received");
                completion(SignedIn {std::move(issued->tokens), std::move(issued->email)});
                return;
            }
            m_diagnostics.error("sign-in: code exchange failed status=" + statusText(status));
            completion(SignInError {ExchangeFailed {}});
        });
}

void OAuthClient::refresh(const std::string& refreshToken, Completion completion)
{
    // Unlike the code exchange, a renewal uses the environment this client was built with.
    post(OAuthRequests::refreshForm(refreshToken, clientId(m_env)), tokenURL(m_env),
        [this, completion = std::move(completion)](std::optional<int> status, std::optional<std::string> body) {
            auto parsed = TokenResponse::parse(status, body, std::chrono::system_clock::now());
            // Unavailable is the starting value, so an answer that is neither tokens nor a
            // revocation, such as a time-out, is not reported as revoked.
            RefreshOutcome outcome = RefreshUnavailable {};
            std::string word = "unavailable";
            if (auto* issued = std::get_if<TokenResponse::Tokens>(&parsed)) {
                outcome = RefreshTokens {std::move(issued->tokens)};
                word = "tokens";
            } else if (std::holds_alternative<TokenResponse::Revoked>(parsed)) {
                outcome = RefreshRevoked {};
                word = "revoked";
            }
            m_diagnostics.log("token refresh: " + word + " status=" + statusText(status));
            completion(std::move(outcome));
        });
}

void OAuthClient::post(const std::string& body, const QUrl& to, PostCompletion completion)
{
    QNetworkRequest request(to);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
    request.setTransferTimeout(static_cast<int>(m_limits.request.count()));
    QNetworkReply* reply = m_network.post(request, QByteArray::fromStdString(body));
    // The whole exchange, not only a silence, is bounded.
    QTimer::singleShot(m_limits.resource, reply, [reply] { reply->abort(); });
    connect(reply, &QNetworkReply::finished, this, [reply, completion = std::move(completion)] {
        // Deletion waits for the event loop because the reply is still emitting this signal and is
        // read below.
        reply->deleteLater();
        const auto status = httpStatus(*reply);
        const QByteArray bytes = reply->readAll();
        std::optional<std::string> body;
        // An HTTP answer with no content gives an empty string, while a transport failure that
        // left no bytes gives no body at all. Bytes left by a failed transfer are passed on
        // without a status.
        if (status || !bytes.isEmpty())
            body = bytes.toStdString();
        completion(status, std::move(body));
    });
}

} // namespace zorvi::app
