#pragma once

#include "Platform/Wayland/SymbolKeyboard.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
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
// ends the session under it); `askAgain` then asks for a new one. Every
// request goes out without blocking: each answer takes the next step from the
// event loop, so a portal that does not answer stops nothing. Main thread.
class RemoteDesktopKeyboard final : public QObject, public SymbolKeyboard {
    Q_OBJECT
public:
    // How often a request that failed is asked again by itself, and the wait before the first retry (it doubles).
    static constexpr int retries = 3;
    static constexpr int firstRetryMs = 5000;

    // `keymap` gives the user's layout as the compositor hands it to clients (nothing: not known); `restoreToken` is
    // the one the portal handed out last time (empty: none).
    RemoteDesktopKeyboard(KeymapSource keymap, QString restoreToken,
        QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~RemoteDesktopKeyboard() override;

    // Asks the portal for a session with a keyboard and waits, at start-up,
    // until it has been asked to start it, which the desktop may put to the
    // user. True when the portal offers a keyboard and made the session (or
    // started it at once); otherwise `problem()` says why. Not asked again.
    bool open();
    // Asks for a new session where the last one ended, failed or was refused,
    // and returns at once; a request that fails (an error, no answer in time)
    // is asked again by itself `retries` times, the user's refusal is not.
    // False, asking nothing, while a session runs, is asked for, or a retry waits.
    bool askAgain();
    // A session runs, is being asked for, or a retry waits: nothing to ask again.
    bool holdsSession() const { return !m_session.isEmpty() || asking() || m_retry.isActive(); }
    // A request is out: the desktop may show its window for it.
    bool asking() const { return m_pending != Step::none; }
    // The last request failed (an error, or no answer in time), and none is out now.
    bool failedLast() const { return m_failedLast; }
    // The last request failed for want of an answer in time (a busy start): asked again, it may be answered.
    bool unansweredLast() const { return m_failedLast && m_unansweredLast; }
    // The desktop started a session with a keyboard at some time in this run.
    bool startedOnce() const { return m_startedOnce; }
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
    // A request failed (`problem()` says how); `retryMs` until it is asked again, or nothing: not again.
    std::function<void(std::optional<int> retryMs)> onRequestFailed;

private Q_SLOTS:
    void answered(uint response, const QVariantMap& results);
    void closed(const QVariantMap& details);
    void serviceGone(const QString& service);

private:
    enum class Step { none, types, version, create, backEnds, select, start };

    // Starts a request from its first step.
    void begin();
    // Sends `call` without waiting; `then` gets its reply (an error one when none came in time),
    // unless the request was given up meanwhile.
    void send(const QDBusMessage& call, int deadlineMs, std::function<void(const QDBusMessage&)> then);
    // Sends `call` as a portal request whose answer goes to `answered`.
    void request(const QDBusMessage& call, const QString& token, Step step);
    void typesFound(const QDBusMessage& reply);
    void sessionMade();
    void backEndsFound(QStringList found);
    // The request failed at its current step: `why`. Asked again while retries are left.
    void failed(const QString& why);
    // Moves to `next`; `open` stops waiting once the request is out or over.
    void step(Step next);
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
    // Rises with every request and every give-up: a late answer to an older one is dropped.
    quint64 m_generation {0};
    // Gives up the pending request when the portal's answer takes too long.
    QTimer m_deadline;
    // Asks again after a request failed.
    QTimer m_retry;
    int m_retriesLeft {0};
    int m_retryMs {firstRetryMs};
    QEventLoop* m_waiting {nullptr};
    bool m_started {false};
    bool m_startedOnce {false};
    bool m_failedLast {false};
    bool m_unansweredLast {false};
    int m_tokens {0};
    QString m_problem;
    bool m_offersKeyboard {false};
    bool m_refused {false};
    QStringList m_backEnds;
    QDBusServiceWatcher* m_services {nullptr};
};

} // namespace zorvi
