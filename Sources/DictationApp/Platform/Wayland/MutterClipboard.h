#pragma once

#include "Platform/Clipboard/Clipboard.h"
#include "Platform/Wayland/ClipboardTransfer.h"
#include "Platform/Wayland/MutterClipboardServer.h"

#include <QDBusConnection>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// The clipboard of GNOME's compositor, which offers other clients no data
// control: through a remote desktop session of mutter's own on the session
// bus, which may watch, read and set the clipboard without a focused window.
// The session sends no input; it only holds the clipboard. What we offer is
// handed over in every text form Wayland and X applications ask for, on a
// thread of its own (MutterClipboardServer); each request for its data
// counts. A session mutter ends is forgotten (`onEnded` says so) until
// `reopen` asks for a new one, without waiting: mutter's answers take the
// next step from the event loop. Main thread.
class MutterClipboard final : public Clipboard {
    Q_OBJECT
public:
    explicit MutterClipboard(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~MutterClipboard() override;

    // How often a request that failed is asked again by itself, and the wait before the first retry (it doubles).
    static constexpr int retries = 3;
    static constexpr int firstRetryMs = 5000;

    // False where the session bus has no mutter, or it would not give us its
    // clipboard, and while a new session is asked for.
    bool available() const { return !m_session.isEmpty() && !m_opening; }
    // Why not, when not.
    const QString& problem() const { return m_problem; }
    // Asks mutter for a new session where the last one ended, and returns at
    // once; a request that fails is asked again by itself `retries` times.
    // False, asking nothing, while a session lasts, is asked for, or a retry waits.
    bool reopen();
    // A session is asked for, or a retry waits.
    bool reopening() const { return m_opening || m_retry.isActive(); }
    // Mutter ended the session, for the reason given.
    std::function<void(const QString&)> onEnded;
    // A session asked for by `reopen` came, or not (`problem()` says why, and
    // `retryMs` when it is asked again; nothing: not again).
    std::function<void(bool opened, std::optional<int> retryMs)> onReopened;

    std::int64_t changeCount() const override { return m_changeCount; }
    std::int64_t dataRequests() const override { return m_pastRequests + (m_server ? m_server->requests() : 0); }
    ClipboardItem snapshot() const override;
    std::uint32_t owner() const override;
    void write(const ClipboardItem& item) override;
    void clear() override;
    std::optional<std::string> plainText() const override;

private Q_SLOTS:
    void ownerChanged(const QVariantMap& details);
    void closed();

private:
    // Asks for a session; at start-up (`Wait::yes`) the answers are waited for.
    enum class Wait { no, yes };
    void open(Wait wait);
    // Sends `call`; `then` gets its reply, or an error one when none came within `limit`.
    void send(const QDBusMessage& call, std::chrono::milliseconds limit, std::function<void(const QDBusMessage&)> then);
    void created(const QDBusMessage& reply);
    // The request is over: made, or failed for `problem`.
    void opened(const std::optional<QString>& problem);
    QDBusMessage sessionCall(const QString& method, const QVariantList& arguments = {},
        std::chrono::milliseconds limit = ClipboardTransfer::transferLimit) const;
    std::optional<QByteArray> receive(const std::string& mimeType) const;
    void setSelection(const std::vector<std::string>& types);
    // Stops the session; `forget` drops it, once stopped or ended by mutter.
    void end();
    void forget();

    QDBusConnection m_bus;
    QString m_session;
    bool m_opening {false};
    bool m_waitForAnswers {false};
    // Rises with every request given up: a late answer to it is dropped.
    quint64 m_generation {0};
    QTimer m_retry;
    int m_retriesLeft {0};
    int m_retryMs {firstRetryMs};
    QString m_problem;
    // Ours while we hold the clipboard, with what it serves.
    bool m_holding {false};
    // We set content and mutter has not yet said it is ours.
    bool m_awaitingOwnNotice {false};
    ClipboardItem m_served {};
    // Answers the requests for it while the session lasts.
    std::unique_ptr<MutterClipboardServer> m_server;
    // The requests that the servers of ended sessions answered: the count only rises.
    std::int64_t m_pastRequests {0};
    // The forms of another client's content, as mutter announced them.
    std::vector<std::string> m_offered {};
    std::int64_t m_changeCount {0};
    // Rises with every content another client sets.
    std::uint32_t m_otherOwner {0};
};

} // namespace zorvi
