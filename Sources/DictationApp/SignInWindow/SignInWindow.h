#pragma once

#include "Interface/Lang.h"
#include "Onboarding/WelcomeEvent.h"
#include "Onboarding/WelcomeFlow.h"
#include "Platform/Session/Appearance.h"
#include "Support/Clock.h"

#include <QObject>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace zorvi::app {

class Themed;
class WelcomeModel;
class WelcomeView;

// The sign-in window: it owns the sign-in flow, hands it every click and
// every answer, shows its step, and carries out what the flow asks through
// the operations the application gives it. It never reaches the network or
// the browser itself, and never signs anyone in. Made once, with the
// application; its window is made on the first `show` and only hidden when
// closed. Main thread only.
class SignInWindow final : public QObject {
    Q_OBJECT

public:
    // What the window asks of the application; each does nothing useful until set.
    struct Operations {
        // Whether the sign-in provider answers; the completion runs once, on
        // the main thread, or never when the failure is reported through `send`.
        std::function<void(std::function<void(bool)>)> checkConnection {
            [](std::function<void(bool)> completion) { completion(false); }};
        // Starts a new sign-in and opens its page; false when it could not.
        std::function<bool()> openNewSignInPage {[] { return false; }};
        std::function<void()> reopenSignInPage {[] {}};
        std::function<void()> cancelSignIn {[] {}};
        // When the pending sign-in stops being accepted; none when none is pending.
        std::function<std::optional<TimePoint>()> signInExpiresAt {[] { return std::optional<TimePoint> {}; }};
        std::function<void()> onClosed {[] {}};
        // Every step after every event, also an unchanged one.
        std::function<void(const WelcomeStep&)> onStepChanged {[](const WelcomeStep&) {}};
        // A link of the terms line.
        std::function<void(const QUrl&)> openLink {[](const QUrl&) {}};
    };

    explicit SignInWindow(Now now = systemNow(), QObject* parent = nullptr);
    ~SignInWindow() override;

    Operations operations;

    // Makes the window on first use (520 × 560, centred once), gives it a new
    // view in the language, and brings it to the front. The step is kept.
    void show(Lang lang);
    // The window follows the application's appearance.
    void setAppearance(Appearance appearance);

    // Runs one event through the flow and carries out its effects.
    void send(const WelcomeEvent& event);
    // A sign-in completed: shown, and the window brought forward, only while it is on screen.
    void showSignedIn(const std::optional<std::string>& email);

    bool isVisible() const;
    QWidget* window() const;
    WelcomeView* view() const { return m_view; }
    WelcomeModel& model() const { return *m_model; }
    const WelcomeFlow& flow() const { return m_flow; }
    // The expiry watch is armed (only while waiting).
    bool watchingExpiry() const { return m_expiry.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void perform(const WelcomeEffect& effect);
    void watchExpiry();
    void expiryFired();
    void closed();
    void publish();

    Now m_now;
    std::unique_ptr<WelcomeModel> m_model;
    WelcomeFlow m_flow;
    std::unique_ptr<Themed> m_window;
    WelcomeView* m_view {nullptr};
    Appearance m_appearance {Appearance::light};
    QTimer m_expiry;
    // Checks the flow gave up: their answers are dropped.
    std::set<int> m_stoppedChecks;
    std::shared_ptr<bool> m_alive {std::make_shared<bool>(true)};
};

} // namespace zorvi::app
