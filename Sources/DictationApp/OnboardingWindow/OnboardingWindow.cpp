/*
 * Owns the wizard's top-level window and keeps the model informed of its state. show() creates or
 * reuses the window, puts a new view in it and starts the timer; the event filter then turns
 * activation, deactivation and closing into calls on the model's presence. Closing ends in
 * closed(), which takes back what show() reported and runs onClosed. The model is held by
 * reference and must outlive this object, whose destructor still calls it.
 */
#include "OnboardingWindow/OnboardingWindow.h"

#include "Kit/Theme/Themed.h"
#include "Models/OnboardingModel.h"
#include "Models/PermissionsRefresh.h"
#include "Onboarding/OnboardingFlow.h"
#include "Onboarding/OnboardingPresence.h"
#include "OnboardingWindow/OnboardingView.h"
#include "QtSupport/AppWindow.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

namespace zorvi::app {

OnboardingWindow::OnboardingWindow(OnboardingModel& model, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_refresh(std::make_unique<PermissionsRefresh>())
{
    m_timer.setInterval(refreshInterval);
    connect(&m_timer, &QTimer::timeout, this, &OnboardingWindow::tick);
    const QPointer<OnboardingWindow> self(this);
    // The model keeps this function, so it holds a guarded pointer and also answers false before
    // the first show().
    m_model.windowIsKey = [self] { return self && self->m_window && self->m_window->isActiveWindow(); };
}

OnboardingWindow::~OnboardingWindow()
{
    // Replaces the function that refers to this window, so the model gets a plain false from now
    // on.
    m_model.windowIsKey = [] { return false; };
    if (m_window) {
        // With the filter gone, destroying the window can no longer lead to closed(). A window
        // still on screen therefore reports its end here, and onClosed is not run.
        m_window->removeEventFilter(this);
        if (m_window->isVisible()) {
            m_model.setMicVisible(false);
            m_model.presence().setSetupFocused(false);
            m_model.presence().setSetupShowing(false);
        }
    }
}

QWidget* OnboardingWindow::window() const
{
    return m_window.get();
}

bool OnboardingWindow::isVisible() const
{
    return m_window && m_window->isVisible();
}

void OnboardingWindow::setAppearance(Appearance appearance)
{
    m_appearance = appearance;
    if (m_window)
        m_window->setAppearance(appearance);
}

void OnboardingWindow::show()
{
    const Lang lang = m_model.lang();
    if (!m_window) {
        m_window = std::make_unique<Themed>(ThemeContext {.appearance = m_appearance, .lang = lang});
        AppWindow::makeFixed(m_window.get(), OnboardingView::windowSize);
        m_window->installEventFilter(this);
    }
    // Repeated for a window that already exists, whose context may hold an earlier language.
    m_window->setContext(ThemeContext {.appearance = m_appearance, .lang = lang});
    // A new view every time: a language changed since the last one shows now.
    m_view = new OnboardingView(
        m_model, m_refresh.get(), [this] { return operations.rows(); }, [this] { return operations.keys(); });
    connect(m_view, &OnboardingView::requested, this, [this](Permission permission) {
        operations.request(permission);
        // What the request changed shows at once, not a second later.
        m_refresh->bump();
    });
    m_window->setContent(m_view);
    m_timer.start();
    AppWindow::bringForward(m_window.get());
    m_model.presence().setSetupShowing(true);
    // Asked rather than assumed, since the window system may activate the window later; the event
    // filter reports it then.
    m_model.presence().setSetupFocused(m_window->isActiveWindow());
    m_model.stepChanged();
}

void OnboardingWindow::close()
{
    if (m_window)
        m_window->close();
}

void OnboardingWindow::tick()
{
    // Stops the timer if the window was hidden without a close; show() starts it again.
    if (!isVisible()) {
        m_timer.stop();
        return;
    }
    // The other steps show no permission rows, so the timer runs on without refreshing anything.
    if (m_model.step() == OnboardingStep::permissions)
        m_refresh->bump();
}

bool OnboardingWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window.get())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::WindowActivate:
        m_model.presence().setSetupFocused(true);
        break;
    case QEvent::WindowDeactivate:
        m_model.presence().setSetupFocused(false);
        break;
    case QEvent::Close: {
        // After Qt has decided: only a close that goes ahead counts.
        const bool result = QObject::eventFilter(watched, event);
        if (event->isAccepted())
            closed();
        return result;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void OnboardingWindow::closed()
{
    m_model.setMicVisible(false);
    m_model.presence().setSetupFocused(false);
    m_model.presence().setSetupShowing(false);
    m_timer.stop();
    operations.onClosed();
}

} // namespace zorvi::app
