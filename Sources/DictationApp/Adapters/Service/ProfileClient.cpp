#include "Adapters/Service/ProfileClient.h"

#include "Adapters/Service/ClientVersion.h"
#include "Adapters/Service/RequestCancel.h"
#include "Auth/FixedToken.h"
#include "Dictation/RecordingLimits.h"
#include "Platform/System/DeviceIdentity.h"
#include "Profile/ProfileAPIError.h"
#include "QtSupport/LocalFile.h"
#include "QtSupport/OffMainThread.h"
#include "QtSupport/QtBytes.h"
#include "Service/RestAuthPolicy.h"
#include "Support/Clock.h"
#include "Wire/ErrorBody.h"

#include <QCoro/QCoroNetworkReply>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <QTimer>
#include <coroutine>
#include <functional>

namespace zorvi::app {

namespace {

ProfileClientOptions withDefaults(ProfileClientOptions options)
{
    if (!options.deviceId)
        options.deviceId = [] { return DeviceIdentity::id(); };
    if (!options.version)
        options.version = [] { return ClientVersion::value(); };
    if (!options.timeZone)
        options.timeZone = currentTimeZoneId;
    return options;
}

ProfileAPIError unreachable()
{
    return ProfileAPIError(ProfileAPIError::Unreachable {});
}

ProfileAPIError signedOut()
{
    return ProfileAPIError(ProfileAPIError::SignedOut {});
}

struct TokenAnswer {
    std::optional<std::string> token;
    bool signedOut {false};
    int epoch {0};
};

// Asks the token source for a token (or a renewed one) and waits for its
// answer, which may come at once or later. A call tied to a session epoch is
// answered "signed out" when the epoch differs, both when the token is asked
// for and when it arrives. The waiting call always resumes from the event
// loop, never inside the token source's own callback.
class TokenWait {
public:
    TokenWait(std::shared_ptr<AccessTokenSource> tokens, bool renew, std::optional<int> expectEpoch)
        : m_tokens(std::move(tokens))
        , m_renew(renew)
        , m_expectEpoch(expectEpoch)
        , m_state(std::make_shared<State>())
    { }

    bool await_ready() const noexcept { return false; }

    bool await_suspend(std::coroutine_handle<> waiting)
    {
        AccessTokenSource& tokens = *m_tokens;
        if (m_expectEpoch && *m_expectEpoch != tokens.sessionEpoch()) {
            m_state->answer = TokenAnswer {std::nullopt, true, tokens.sessionEpoch()};
            return false;
        }
        auto body
            = [state = m_state, tokens = m_tokens, expectEpoch = m_expectEpoch](std::optional<std::string> token) {
                  if (state->answer)
                      return;
                  int epoch = tokens->sessionEpoch();
                  bool current = !expectEpoch || *expectEpoch == epoch;
                  state->answer = TokenAnswer {
                      current ? std::move(token) : std::nullopt,
                      !current || tokens->isSignedOut(),
                      epoch,
                  };
                  if (state->waiting) {
                      QMetaObject::invokeMethod(
                          QCoreApplication::instance(), [waiting = state->waiting] { waiting.resume(); },
                          Qt::QueuedConnection);
                  }
              };
        if (m_renew)
            tokens.handleUnauthorized(std::move(body));
        else
            tokens.withAccessToken(std::move(body));
        if (m_state->answer)
            return false;
        m_state->waiting = waiting;
        return true;
    }

    TokenAnswer await_resume() { return std::move(*m_state->answer); }

private:
    struct State {
        std::optional<TokenAnswer> answer;
        std::coroutine_handle<> waiting;
    };

    std::shared_ptr<AccessTokenSource> m_tokens;
    bool m_renew;
    std::optional<int> m_expectEpoch;
    std::shared_ptr<State> m_state;
};

// How much of an answer the reply holds before it waits for us to take it.
constexpr qint64 answerPieceBytes {1 << 20};

bool isTransportError(QNetworkReply::NetworkError error)
{
    // Connection, time-out, cancellation, TLS and proxy failures; the higher
    // codes only describe an HTTP status that did arrive.
    return error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

void removeFile(const QString& file)
{
    if (!file.isEmpty())
        QFile::remove(file);
}

// An error body is a few hundred bytes; a file of answers holds nothing larger worth reading for one.
constexpr std::size_t largestErrorFile = 1 << 20;

QByteArray readFile(const QString& file)
{
    return LocalFile::read(file, largestErrorFile).value_or(QByteArray());
}

} // namespace

qint64 ProfileClientOptions::defaultMaxAudioAnswerBytes()
{
    constexpr qint64 pcmBytesPerSecond = 16000 * 2;
    return static_cast<qint64>(RecordingLimits::maxHold.count()) * pcmBytesPerSecond + (1 << 20);
}

ProfileClient::ProfileClient(
    QUrl base, std::shared_ptr<AccessTokenSource> tokens, QNetworkAccessManager* network, ProfileClientOptions options)
    : m_base(std::move(base))
    , m_tokens(std::move(tokens))
    , m_network(network)
    , m_options(withDefaults(std::move(options)))
{ }

std::shared_ptr<ProfileClient> ProfileClient::forLocalServer(
    int port, const std::string& token, QNetworkAccessManager* network, ProfileClientOptions options)
{
    return std::make_shared<ProfileClient>(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)),
        std::make_shared<FixedToken>(token), network, std::move(options));
}

ProfileClient::Request ProfileClient::makeRequest(
    const std::string& path, const char* method, double timeoutSeconds) const
{
    // The path is absolute, so it replaces any path of the base.
    QNetworkRequest request(m_base.resolved(QUrl(QString::fromStdString(path))));
    request.setTransferTimeout(static_cast<int>(timeoutSeconds * 1000));
    request.setRawHeader("X-Zorvi-Version", QByteArray::fromStdString(m_options.version()));
    request.setRawHeader("x-zorvi-tz", QByteArray::fromStdString(m_options.timeZone()));
    request.setRawHeader("X-Zorvi-Device", QByteArray::fromStdString(m_options.deviceId()));
    return Request {std::move(request), QByteArray(method), {}, m_options.maxAnswerBytes};
}

QCoro::Task<ProfileClient::Answer> ProfileClient::exchange(
    Request request, std::optional<int> expectEpoch, std::shared_ptr<RequestCancel> cancel)
{
    Sent sent = co_await authorized(std::move(request), expectEpoch, false, std::move(cancel));
    co_return Answer {sent.status, std::move(sent.data), sent.overLimit};
}

QCoro::Task<ProfileClient::Sent> ProfileClient::authorized(
    Request request, std::optional<int> expectEpoch, bool toFile, std::shared_ptr<RequestCancel> cancel)
{
    TokenAnswer first = co_await TokenWait(m_tokens, false, expectEpoch);
    if (!first.token)
        throw first.signedOut ? signedOut() : unreachable();
    std::string token = std::move(*first.token);
    int epoch = first.epoch;
    bool retried = false;
    for (;;) {
        request.request.setRawHeader("Authorization", QByteArray::fromStdString("Bearer " + token));
        Sent sent = co_await send(request, toFile, cancel);
        auto discard = [&sent] { removeFile(sent.file); };
        switch (RestAuthPolicy::after(sent.status, retried)) {
        case RestAuthPolicy::Step::done:
            co_return sent;
        case RestAuthPolicy::Step::fail:
            discard();
            throw unreachable();
        case RestAuthPolicy::Step::signOut: {
            m_options.diagnostics.log("profile API: account deleted, signing out");
            OffMainThread reading([&sent, toFile] {
                const QByteArray errorBytes = toFile ? readFile(sent.file) : sent.data;
                const auto error = ErrorBody::decode(textOf(errorBytes));
                return error && error->code == "account_deleted";
            });
            const bool confirmed = co_await reading;
            discard();
            m_tokens->accountDeleted(confirmed, epoch);
            throw signedOut();
        }
        case RestAuthPolicy::Step::retryWithRenewedToken: {
            discard();
            TokenAnswer renewed = co_await TokenWait(m_tokens, true, expectEpoch);
            if (!renewed.token)
                throw renewed.signedOut ? signedOut() : unreachable();
            token = std::move(*renewed.token);
            epoch = renewed.epoch;
            retried = true;
            break;
        }
        }
    }
}

QCoro::Task<ProfileClient::Sent> ProfileClient::send(
    Request request, bool toFile, std::shared_ptr<RequestCancel> cancel)
{
    if (!m_network || (cancel && cancel->isCancelled()))
        throw unreachable();

    std::shared_ptr<QFile> file;
    if (toFile) {
        QTemporaryFile temporary(QDir::tempPath() + QStringLiteral("/zorvi-download-XXXXXX"));
        temporary.setAutoRemove(false);
        if (!temporary.open())
            throw unreachable();
        file = std::make_shared<QFile>(temporary.fileName());
        temporary.close();
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            removeFile(file->fileName());
            throw unreachable();
        }
    }

    // Without a body Qt starts the request at once; with one, in a call it
    // queues, and it drops a read-buffer size set before that start.
    QNetworkReply* reply = request.body.isEmpty()
        ? m_network->sendCustomRequest(request.request, request.method)
        : m_network->sendCustomRequest(request.request, request.method, request.body);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owned(
        reply, [](QNetworkReply* finished) { finished->deleteLater(); });
    if (file) {
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, file] { file->write(reply->readAll()); });
    }
    // An answer kept in memory is taken as it arrives, so that the reply's own
    // buffer stays small; past the limit, or with a declared length past it
    // (unless compressed, when the length is not what it holds), it is dropped
    // with the connection.
    auto received = std::make_shared<QByteArray>();
    auto overLimit = std::make_shared<bool>(false);
    std::function<void()> take = [reply, limit = request.answerLimit, received, overLimit] {
        if (*overLimit)
            return;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const bool declaredOver
            = length.isValid() && length.toLongLong() > limit && !reply->hasRawHeader("Content-Encoding");
        if (!declaredOver) {
            if (reply->isOpen())
                received->append(reply->readAll());
            if (received->size() <= limit)
                return;
        }
        *overLimit = true;
        received->clear();
        reply->abort();
    };
    if (!file) {
        // The size reaches Qt's network thread only once the request has
        // started. A start made at once (no body) gets it queued right behind
        // its own work there. A deferred one (with a body) gets it from the
        // call queued behind the start, which runs before this thread hands
        // the body over, so before a server can answer, however late either
        // thread is scheduled.
        reply->setReadBufferSize(answerPieceBytes);
        QMetaObject::invokeMethod(
            reply, [reply] { reply->setReadBufferSize(answerPieceBytes); }, Qt::QueuedConnection);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, take);
        QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    }
    if (cancel) {
        cancel->onCancel([guarded = QPointer<QNetworkReply>(reply)] {
            if (guarded)
                guarded->abort();
        });
    }
    // Qt's transfer time-out only bounds silence: an answer trickled a byte at
    // a time would hold the call for as long as the service likes. The same
    // time-out bounds the whole exchange; the timer goes with the reply.
    QTimer::singleShot(request.request.transferTimeout(), reply, [reply] { reply->abort(); });

    co_await reply;

    Sent sent;
    QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!file)
        take();
    if (*overLimit) {
        m_options.diagnostics.error(
            "profile API: answer over " + std::to_string(request.answerLimit) + " bytes, dropped unread");
        sent.status = status.toInt();
        sent.overLimit = true;
        co_return sent;
    }
    bool failed = isTransportError(reply->error()) || (!status.isValid() && reply->error() != QNetworkReply::NoError);
    if (file) {
        file->write(reply->readAll());
        file->close();
        sent.file = file->fileName();
        if (failed || file->error() != QFileDevice::NoError) {
            removeFile(sent.file);
            throw unreachable();
        }
    } else {
        sent.data = std::move(*received);
    }
    if (failed)
        throw unreachable();
    sent.status = status.isValid() ? status.toInt() : 0;
    co_return sent;
}

} // namespace zorvi::app
