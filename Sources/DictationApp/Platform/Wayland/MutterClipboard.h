#pragma once

#include "Platform/Clipboard/Clipboard.h"
#include "Platform/Wayland/ClipboardTransfer.h"
#include "Platform/Wayland/MutterClipboardServer.h"

#include <QDBusConnection>
#include <QString>
#include <QVariantMap>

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
// `reopen` asks for a new one. Main thread.
class MutterClipboard final : public Clipboard {
    Q_OBJECT
public:
    explicit MutterClipboard(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~MutterClipboard() override;

    // False where the session bus has no mutter, or it would not give us its clipboard.
    bool available() const { return !m_session.isEmpty(); }
    // Why not, when not.
    const QString& problem() const { return m_problem; }
    // Asks mutter for a new session where the last one ended; whether there is one now.
    bool reopen();
    // Mutter ended the session, for the reason given.
    std::function<void(const QString&)> onEnded;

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
    void open();
    QDBusMessage sessionCall(const QString& method, const QVariantList& arguments = {},
        std::chrono::milliseconds limit = ClipboardTransfer::transferLimit) const;
    std::optional<QByteArray> receive(const std::string& mimeType) const;
    void setSelection(const std::vector<std::string>& types);
    // Stops the session; `forget` drops it, once stopped or ended by mutter.
    void end();
    void forget();

    QDBusConnection m_bus;
    QString m_session;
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
