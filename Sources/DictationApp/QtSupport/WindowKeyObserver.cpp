/*
 * Tracks which window holds the view and reports its activation through one callback. Event
 * filters on the view and on its current window feed it: the view's events move the window filter,
 * the window's events give the answers.
 */
#include "QtSupport/WindowKeyObserver.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace zorvi::app {

WindowKeyObserver::WindowKeyObserver(QWidget* view, std::function<void(bool)> onChange)
    : QObject(view)
    , m_view(view)
    , m_onChange(std::move(onChange))
{
    view->installEventFilter(this);
    follow();
}

WindowKeyObserver::~WindowKeyObserver()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void WindowKeyObserver::follow()
{
    QWidget* window = m_view && m_view->isVisible() ? m_view->window() : nullptr;
    // Also ends the first call for a view that is still hidden: both are null, and nothing is
    // reported.
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (!m_window) {
        m_onChange(false);
        return;
    }
    m_window->installEventFilter(this);
    // By the next turn of the loop the window may have changed or gone, so m_window is read again
    // then. With this as context, the call is dropped if the observer dies first.
    QTimer::singleShot(0, this, [this] {
        if (m_window)
            m_onChange(m_window->isActiveWindow());
    });
}

bool WindowKeyObserver::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view) {
        const QEvent::Type type = event->type();
        if (type == QEvent::ParentChange || type == QEvent::Show || type == QEvent::Hide)
            follow();
    } else if (watched == m_window) {
        if (event->type() == QEvent::WindowActivate)
            m_onChange(true);
        else if (event->type() == QEvent::WindowDeactivate)
            m_onChange(false);
    }
    // Only watches: the event goes on to its receiver.
    return false;
}

} // namespace zorvi::app
