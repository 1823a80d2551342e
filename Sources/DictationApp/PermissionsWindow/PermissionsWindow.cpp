/*
 * Keeps one window for its whole life and puts a fresh view into it on every show. A one-second
 * timer bumps the shared refresh object, and the view answers by reading the rows again through
 * the operations. A click on a grant button goes to the operations first and then bumps the same
 * object.
 */
#include "PermissionsWindow/PermissionsWindow.h"

#include "Kit/Theme/Themed.h"
#include "Models/PermissionsRefresh.h"
#include "PermissionsWindow/SetupView.h"
#include "QtSupport/AppWindow.h"

namespace zorvi::app {

PermissionsWindow::PermissionsWindow(QObject* parent)
    : QObject(parent)
    , m_refresh(std::make_unique<PermissionsRefresh>())
{
    m_timer.setInterval(refreshInterval);
    connect(&m_timer, &QTimer::timeout, this, &PermissionsWindow::tick);
}

PermissionsWindow::~PermissionsWindow() = default;

QWidget* PermissionsWindow::window() const
{
    return m_window.get();
}

bool PermissionsWindow::isVisible() const
{
    return m_window && m_window->isVisible();
}

// Remembered even without a window, so that one made later starts with the right appearance.
void PermissionsWindow::setAppearance(Appearance appearance)
{
    m_appearance = appearance;
    if (m_window)
        m_window->setAppearance(appearance);
}

void PermissionsWindow::show(Lang lang)
{
    if (!m_window) {
        m_window = std::make_unique<Themed>(ThemeContext {.appearance = m_appearance, .lang = lang});
        AppWindow::makeFixed(m_window.get(), SetupView::windowSize);
    }
    // An existing window still carries the language of its last show, so the context is set before
    // the new view goes in.
    m_window->setContext(ThemeContext {.appearance = m_appearance, .lang = lang});
    // The rows are passed as a function and asked again on every read; the talk key and its source
    // are values taken now, so a changed shortcut appears only at the next show.
    m_view = new SetupView(m_refresh.get(), lang,
        {.rows = [this] { return operations.rows(); },
            .talkKey = operations.talkKey(),
            .keys = operations.keys(),
            .doneTitle = K::done});
    connect(m_view, &SetupView::requested, this, [this](Permission permission) {
        operations.request(permission);
        // What the request changed shows at once, not a second later.
        m_refresh->bump();
    });
    connect(m_view, &SetupView::doneClicked, this, [this] {
        if (m_window)
            m_window->close();
    });
    m_window->setContent(m_view);
    // Starting a running timer begins its interval anew. No tick is needed at once, because the
    // view reads the rows in its constructor.
    m_timer.start();
    AppWindow::bringForward(m_window.get());
    m_view->setFocus();
}

void PermissionsWindow::tick()
{
    if (!isVisible()) {
        m_timer.stop();
        return;
    }
    m_refresh->bump();
}

} // namespace zorvi::app
