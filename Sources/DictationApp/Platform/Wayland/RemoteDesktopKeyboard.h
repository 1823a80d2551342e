#pragma once

#include "Platform/Wayland/SymbolKeyboard.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class QDBusServiceWatcher;
class QEventLoop;

namespace zorvi {

class WaylandKeymap;

// Types keys through the desktop portal's remote desktop (KDE Plasma, GNOME):
// a session with a keyboard, whose keys go by symbol (the desktop finds the
// key in the user's layout). A symbol the user's layout lacks is not sent:
// the desktop drops it, and its key on a US keyboard gives applications the
// layout's own symbol there (Ctrl and the V key under Arabic is no paste in
// GTK or Qt). The desktop may ask the user to allow it; the
// portal's restore token is kept (`onRestoreToken`) and handed back at the
// next start, so that a desktop that honours it asks only once. Until the
// desktop has answered, no key is sent. The session ends with the portal's
// `Closed`, and also, unsaid, when the portal or its back end goes away
// (GNOME 43's portal says nothing when its back end crashes, while mutter
// ends the session under it); `askAgain` then asks for a new one. Main thread.
class RemoteDesktopKeyboard final : public QObject, public SymbolKeyboard {
    Q_OBJECT
public:
    // `keymap` gives the user's layout as the compositor hands it to clients (nothing: not known); `restoreToken` is
    // the one the portal handed out last time (empty: none).
    RemoteDesktopKeyboard(KeymapSource keymap, QString restoreToken,
        QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~RemoteDesktopKeyboard() override;

    // Asks the portal for a session with a keyboard and waits a few seconds
    // at most for it; then asks to start it, which the desktop may put to
    // the user. True when the portal offers a keyboard and made the session;
    // otherwise `problem()` says why.
    bool open();
    // Asks for a new session where the last one ended, failed or was refused,
    // as `open` does (the desktop may ask the user again); false, asking
    // nothing, while a session is being asked for or runs.
    bool askAgain();
    // A session is being asked for or runs: nothing to ask again.
    bool holdsSession() const { return !m_session.isEmpty(); }
    // The portal's back ends that serve its remote desktop, as found when the
    // last session was made ("org.freedesktop.impl.portal.desktop.gnome").
    const QStringList& backEnds() const { return m_backEnds; }
    // The portal offers a keyboard, whether or not a session came of it.
    bool offersKeyboard() const { return m_offersKeyboard; }
    // The user said no when the desktop last asked them to allow the session.
    bool refused() const { return m_refused; }
    // The session was started with a keyboard: keys can be sent.
    bool available() const override { return m_started; }
    bool pressSymbol(std::uint32_t keysym, const std::set<Modifier>& modifiers) override;
    bool reaches(std::uint32_t keysym) const override;
    const QString& problem() const { return m_problem; }

    // The token to hand back at the next start, each time the portal gives one.
    std::function<void(const QString&)> onRestoreToken;
    // The desktop answered the start (allowed or not), or ended the session.
    std::function<void()> onAnswer;

private Q_SLOTS:
    void answered(uint response, const QVariantMap& results);
    void closed(const QVariantMap& details);
    void serviceGone(const QString& service);

private:
    enum class Step { none, create, select, start };

    // Sends `call` as a portal request whose answer goes to `answered`.
    bool request(QDBusMessage call, const QString& token, Step step);
    // Waits for the answer to the pending request; false when none came in time.
    bool awaitAnswer();
    QString nextToken();
    bool key(int keysym, bool pressed);
    // Watches the portal and the back ends that serve its remote desktop: either going ends the session.
    void watchServices();
    // The session ended without the portal's word: `why` says how.
    void ended(const QString& why);
    void close();

    KeymapSource m_keymap;
    QString m_restoreToken;
    QDBusConnection m_bus;
    uint m_version {0};
    QString m_session;
    QString m_pendingPath;
    Step m_pending {Step::none};
    std::optional<uint> m_response;
    QVariantMap m_results;
    QEventLoop* m_waiting {nullptr};
    bool m_started {false};
    int m_tokens {0};
    QString m_problem;
    bool m_offersKeyboard {false};
    bool m_refused {false};
    QStringList m_backEnds;
    QDBusServiceWatcher* m_services {nullptr};
};

} // namespace zorvi
