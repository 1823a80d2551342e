#pragma once

#include "Interface/Lang.h"
#include "KeyTap/KeyTapPort.h"
#include "Shortcuts/ShortcutAction.h"
#include "Shortcuts/ShortcutPhase.h"
#include "Support/Diagnostics.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <optional>
#include <set>

class QDBusMessage;
class QDBusObjectPath;
class QVariant;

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
    // How long the portal may take to answer the session's request before
    // its sink hears `sourceSlow` and another source serves meanwhile.
    static constexpr std::chrono::milliseconds answerBound {5000};

    // `bound`: as `answerBound`.
    explicit PortalKeyTap(Lang lang, Diagnostics diagnostics = Diagnostics::standardError(),
        QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr,
        std::chrono::milliseconds bound = answerBound);
    ~PortalKeyTap() override;

    // Listen-only only; true once the session is asked for: the portal's back
    // end may take long to answer (KDE's, while it starts), and the start of
    // the application does not wait for it. The tap waits (`waiting`) and
    // tells `sourceSlow` past its bound. The shortcuts work, `sourceAnswered`
    // is told, and `desktopKeysChanged` tells their keys, once the portal
    // created the session; a refusal (its back end offering no global
    // shortcuts, say) or an error in place of an answer comes as
    // `sourceLost`, after which the tap is no longer permitted.
    bool start(TapMode mode, TapSink& sink) override;
    void stop() override;
    // Listen-only: the portal offers global shortcuts and has not refused a
    // session since (until it answered what it offers, that it is on the bus:
    // nothing here waits for it). Active: never.
    bool permitted(TapMode mode) const override;
    std::optional<HeldInput> held() const override { return std::nullopt; }
    std::string_view name() const override { return "portal"; }
    // While a session runs: the keys the user gave our shortcuts in the
    // desktop's settings, as the portal describes them.
    std::optional<DesktopKeys> desktopKeys() const override;
    // The session was asked for and the portal has not answered yet.
    bool waiting() const override { return m_awaitingSession; }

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
    // The portal accepted or refused the call that asks for the session.
    void createCalled(const QDBusMessage& reply, int generation);
    // Still no session past the bound: the log and the sink hear of it.
    void sessionLate(int generation);
    // `timestamp`: the portal's milliseconds of the key event; 0 from a back end that stamps none.
    void report(const QDBusObjectPath& session, const QString& id, ShortcutPhase phase, qulonglong timestamp);
    void disconnectAll();
    // Takes the keys of a shortcut list the portal sent (its `a(sa{sv})`); true when they changed.
    bool takeKeys(const QVariant& shortcuts);
    // Asks the portal, without waiting, whether it offers global shortcuts.
    void askWhetherOffered() const;

    Lang m_lang;
    Diagnostics m_diagnostics;
    std::chrono::milliseconds m_bound;
    QDBusConnection m_bus;
    TapSink* m_sink {nullptr};
    // The portal's answer whether it offers global shortcuts; none before it came.
    mutable std::optional<bool> m_offersShortcuts {};
    mutable bool m_askingWhetherOffered {false};
    QString m_session {};
    int m_tokens {0};
    // Rises at every start and stop: answers to an earlier run's calls are dropped.
    int m_generation {0};
    // Between the session's request and the portal's answer.
    bool m_awaitingSession {false};
    bool m_sessionRefused {false};
    // The shortcuts held down now, as the portal reported them.
    std::set<ShortcutAction> m_down {};
    DesktopKeys m_keys {};
};

} // namespace zorvi
