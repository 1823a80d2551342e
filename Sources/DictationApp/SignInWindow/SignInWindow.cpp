/*
 * Runs the sign-in flow behind a window. An event enters through `send`, the flow answers with
 * effects, the new step is published to the model and the application, and then the effects are
 * carried out, which may send further events. While the flow waits for the browser, a timer set
 * from the application's expiry time ends the wait. Closing the window resets the flow, so the
 * next show starts afresh.
 */
#include "SignInWindow/SignInWindow.h"

#include "Kit/Theme/Themed.h"
#include "Models/WelcomeModel.h"
#include "QtSupport/AppWindow.h"
#include "SignInWindow/WelcomeView.h"

#include <QCloseEvent>
#include <algorithm>
#include <chrono>

namespace zorvi::app {

SignInWindow::SignInWindow(Now now, QObject* parent)
    : QObject(parent)
    , m_now(std::move(now))
    , m_model(std::make_unique<WelcomeModel>())
{
    // Each wait is armed anew by `watchExpiry`.
    m_expiry.setSingleShot(true);
    connect(&m_expiry, &QTimer::timeout, this, &SignInWindow::expiryFired);
}

SignInWindow::~SignInWindow()
{
    *m_alive = false;
    // The window is destroyed after this body; without the filter its last events cannot reach a
    // half-destroyed object.
    if (m_window)
        m_window->removeEventFilter(this);
}

QWidget* SignInWindow::window() const
{
    return m_window.get();
}

bool SignInWindow::isVisible() const
{
    return m_window && m_window->isVisible();
}

void SignInWindow::setAppearance(Appearance appearance)
{
    m_appearance = appearance;
    if (m_window)
        m_window->setAppearance(appearance);
}

void SignInWindow::show(Lang lang)
{
    if (!m_window) {
        m_window = std::make_unique<Themed>(ThemeContext {.appearance = m_appearance, .lang = lang});
        AppWindow::makeFixed(m_window.get(), WelcomeView::windowSize);
        m_window->installEventFilter(this);
    }
    // An existing window may still carry the language or appearance of an earlier show.
    m_window->setContext(ThemeContext {.appearance = m_appearance, .lang = lang});
    // A new view every time: a language changed since the last one shows now.
    m_view = new WelcomeView(m_model.get(), lang);
    connect(m_view, &WelcomeView::eventSent, this, [this](const WelcomeEvent& event) { send(event); });
    connect(m_view, &WelcomeView::linkActivated, this, [this](const QUrl& address) { operations.openLink(address); });
    m_window->setContent(m_view);
    AppWindow::bringForward(m_window.get());
    m_view->setFocus();
}

void SignInWindow::send(const WelcomeEvent& event)
{
    const std::vector<WelcomeEffect> effects = m_flow.handle(event);
    // Published before the effects run: an effect may call `send` again, and its later step must
    // not be overwritten by this one.
    publish();
    for (const WelcomeEffect& effect : effects)
        perform(effect);
    // Last, because opening the sign-in page is what gives the application an expiry to report.
    // Asked earlier, it could have none, and the wait would end at once as expired.
    watchExpiry();
}

void SignInWindow::showSignedIn(const std::optional<std::string>& email)
{
    // After a close the flow is back at its start, and a late sign-in must not change that or
    // bring the window up.
    if (!isVisible())
        return;
    send({WelcomeEvent::SignedIn {email}});
    m_window->raise();
    m_window->activateWindow();
}

void SignInWindow::publish()
{
    m_model->setStep(m_flow.step);
    operations.onStepChanged(m_flow.step);
}

void SignInWindow::perform(const WelcomeEffect& effect)
{
    if (const auto* check = std::get_if<WelcomeEffect::CheckConnection>(&effect.value)) {
        const int id = check->id;
        // The answer may come after this object is gone. The flag is false from the start of the
        // destructor and the weak pointer is empty after it, so both are tested before `this` is
        // used.
        const std::weak_ptr<bool> alive = m_alive;
        operations.checkConnection([this, alive, id](bool reachable) {
            const auto held = alive.lock();
            if (!held || !*held || m_stoppedChecks.contains(id))
                return;
            send({WelcomeEvent::ConnectionChecked {id, reachable}});
        });
    } else if (const auto* stop = std::get_if<WelcomeEffect::StopConnectionCheck>(&effect.value)) {
        // Identifiers stay in the set, so a later check with the same one would have its answer
        // dropped too.
        m_stoppedChecks.insert(stop->id);
    } else if (std::holds_alternative<WelcomeEffect::OpenNewSignInPage>(effect.value)) {
        if (!operations.openNewSignInPage())
            send({WelcomeEvent::SignInFailed {}});
    } else if (std::holds_alternative<WelcomeEffect::ReopenSignInPage>(effect.value)) {
        operations.reopenSignInPage();
    } else if (std::holds_alternative<WelcomeEffect::CancelSignIn>(effect.value)) {
        operations.cancelSignIn();
    } else if (std::holds_alternative<WelcomeEffect::Close>(effect.value)) {
        // The close comes back through `eventFilter`, which resets the flow.
        if (m_window)
            m_window->close();
    }
}

void SignInWindow::watchExpiry()
{
    // Stopped first, so that a step other than waiting leaves no timer running.
    m_expiry.stop();
    if (!m_flow.step.is<WelcomeStep::Waiting>())
        return;
    const std::optional<TimePoint> expires = operations.signInExpiresAt();
    // Waiting with no pending sign-in cannot end by itself, so it counts as expired.
    if (!expires) {
        send({WelcomeEvent::SignInExpired {}});
        return;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*expires - m_now());
    // An expiry already past gives a negative time, raised to zero so that the timer fires on the
    // next turn of the event loop.
    m_expiry.start(std::max(left, std::chrono::milliseconds {0}));
}

void SignInWindow::expiryFired()
{
    if (!m_flow.step.is<WelcomeStep::Waiting>())
        return;
    const std::optional<TimePoint> expires = operations.signInExpiresAt();
    // The application is asked again: with a later expiry, or a timer that fired slightly early,
    // the wait goes on for what is left.
    if (expires && *expires > m_now())
        watchExpiry();
    else
        send({WelcomeEvent::SignInExpired {}});
}

bool SignInWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.get() && event->type() == QEvent::Close) {
        // After Qt has decided: only a close that goes ahead resets the window.
        const bool result = QObject::eventFilter(watched, event);
        if (event->isAccepted())
            closed();
        return result;
    }
    return QObject::eventFilter(watched, event);
}

void SignInWindow::closed()
{
    // Back at the method choice for the next show. A running check is given up;
    // a browser sign-in is not: finished after the close, it still signs in.
    const std::vector<WelcomeEffect> effects = m_flow.reset();
    // The model alone gets this step; the application hears `onClosed` instead of `onStepChanged`.
    m_model->setStep(m_flow.step);
    m_expiry.stop();
    for (const WelcomeEffect& effect : effects)
        perform(effect);
    operations.onClosed();
}

} // namespace zorvi::app
