#pragma once

#include "Interface/Lang.h"
#include "KeyTap/KeyTapPort.h"
#include "Shortcuts/ShortcutAction.h"
#include "Shortcuts/ShortcutPhase.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <set>

class QDBusMessage;
class QDBusObjectPath;
class QVariant;
class QEventLoop;

namespace zorvi {

// The desktop portal's global shortcuts, for Wayland sessions where neither
// the display nor the input devices can be read: push-to-talk and hands-free
// are registered with the portal, which lets the user bind them in its own
// dialog and reports each going down and up. It sees no other key, so it
// cannot tell other keys, match modifier-only chords of ours, or swallow.
// Lives on the main thread, where its reports arrive.
class PortalKeyTap final : public QObject, public KeyTapPort {
    Q_OBJECT

public:
    explicit PortalKeyTap(Lang lang, QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~PortalKeyTap() override;

    // Listen-only only; true once the portal has created the session. A
    // failure the portal reports (its back end offering no global shortcuts,
    // say) or no answer within a few seconds is a failure.
    bool start(TapMode mode, TapSink& sink) override;
    void stop() override;
    // Listen-only: the portal offers global shortcuts and has not refused a
    // session since. Active: never.
    bool permitted(TapMode mode) const override;
    std::optional<HeldInput> held() const override { return std::nullopt; }
    std::string_view name() const override { return "portal"; }
    // While a session runs: the keys the user gave our shortcuts in the
    // desktop's settings, as the portal describes them.
    std::optional<DesktopKeys> desktopKeys() const override;

private Q_SLOTS:
    void sessionCreated(uint response, const QVariantMap& results);
    void shortcutsBound(uint response, const QVariantMap& results);
    void activated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp, const QVariantMap& options);
    void deactivated(
        const QDBusObjectPath& session, const QString& id, qulonglong timestamp, const QVariantMap& options);
    void sessionClosed(const QVariantMap& details);
    void shortcutsChanged(const QDBusMessage& message);

private:
    using Shortcut = QPair<QString, QVariantMap>;
    // Push-to-talk and hands-free as the portal takes them, described in the user's language.
    QList<Shortcut> shortcuts() const;
    // Where the portal will answer a request made with this token.
    QString requestPath(const QString& token) const;
    QString nextToken();
    bool awaitResponse(const QString& token, const char* slot);
    // `timestamp`: the portal's milliseconds of the key event; 0 from a back end that stamps none.
    void report(const QDBusObjectPath& session, const QString& id, ShortcutPhase phase, qulonglong timestamp);
    void disconnectAll();
    // Takes the keys of a shortcut list the portal sent (its `a(sa{sv})`); true when they changed.
    bool takeKeys(const QVariant& shortcuts);

    Lang m_lang;
    QDBusConnection m_bus;
    TapSink* m_sink {nullptr};
    QString m_session {};
    int m_tokens {0};
    // While `start` waits for the portal's answer to its session request.
    QEventLoop* m_awaitingSession {nullptr};
    bool m_sessionAnswered {false};
    bool m_sessionRefused {false};
    // The shortcuts held down now, as the portal reported them.
    std::set<ShortcutAction> m_down {};
    DesktopKeys m_keys {};
};

} // namespace zorvi
