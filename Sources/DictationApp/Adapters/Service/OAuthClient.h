#pragma once

#include "Auth/AuthClientPort.h"
#include "Auth/AuthTokens.h"
#include "Auth/OAuthCallbackError.h"
#include "Auth/OAuthFlow.h"
#include "Service/ApiEnvironment.h"
#include "Support/Diagnostics.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace zorvi::app {

// How long a sign-in request may stay silent, how long any whole exchange
// may take, and how long the reachability check may stay silent.
struct OAuthClientLimits {
    std::chrono::milliseconds request {15'000};
    std::chrono::milliseconds resource {30'000};
    std::chrono::milliseconds reachability {8'000};
};

// The client of the hosted OAuth sign-in provider: starts a browser sign-in,
// checks that the provider can be reached, completes a sign-in from the
// redirect address and renews tokens for the access-token session. Every
// token-endpoint answer goes through TokenResponse::parse. Main thread only;
// every completion runs on the main thread.
class OAuthClient final : public QObject, public AuthClientPort {
    Q_OBJECT

public:
    // The code exchange gave no usable tokens.
    struct ExchangeFailed {
        bool operator==(const ExchangeFailed&) const = default;
    };
    using SignInError = std::variant<OAuthCallbackError, ExchangeFailed>;
    struct SignedIn {
        AuthTokens tokens;
        std::optional<std::string> email;
        bool operator==(const SignedIn&) const = default;
    };
    using SignInResult = std::variant<SignedIn, SignInError>;

    // Where an environment's provider is reached; the environment's own sign-in base by default.
    using ProviderBase = std::function<QUrl(ApiEnvironment)>;

    using Limits = OAuthClientLimits;

    OAuthClient(ApiEnvironment env, Diagnostics diagnostics, ProviderBase providerBase = {}, Limits limits = {},
        QObject* parent = nullptr);

    // The address to open in the browser; begins a new pending sign-in.
    QUrl beginSignIn(ApiEnvironment env);
    // Any HTTP answer, whatever its status, counts as reachable.
    void checkReachable(ApiEnvironment env, std::function<void(bool)> completion);
    // A refused redirect completes before this returns; an exchange later.
    void complete(const QUrl& callback, std::function<void(SignInResult)> completion);
    void refresh(const std::string& refreshToken, Completion completion) override;

    OAuthFlow& flow() { return m_flow; }

private:
    using PostCompletion = std::function<void(std::optional<int> status, std::optional<std::string> body)>;

    void post(const std::string& body, const QUrl& to, PostCompletion completion);
    QUrl tokenURL(ApiEnvironment env) const;

    ApiEnvironment m_env;
    Diagnostics m_diagnostics;
    ProviderBase m_providerBase;
    Limits m_limits;
    OAuthFlow m_flow;
    QNetworkAccessManager m_network;
};

} // namespace zorvi::app
