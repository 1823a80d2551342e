#include "Shell/FocusHandBack.h"

#include "Platform/X11/ActiveWindow.h"
#include "Platform/X11/ActiveWindowWatch.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <unistd.h>

namespace zorvi::app {

FocusHandBack::Desktop FocusHandBack::standard()
{
    return Desktop {
        .activeWindow = []() -> std::optional<std::pair<std::uint64_t, std::optional<long>>> {
            if (QGuiApplication::platformName() != QLatin1String("xcb"))
                return std::nullopt;
            const auto active = ActiveWindow::current();
            if (!active)
                return std::nullopt;
            std::optional<long> pid;
            if (active->pid)
                pid = *active->pid;
            return std::pair {active->windowId, pid};
        },
        .activate =
            [](std::uint64_t window) {
                return QGuiApplication::platformName() == QLatin1String("xcb") && ActiveWindow::activate(window);
            },
        .isActive = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; },
        .hasFocusWindow = [] { return FocusHandBack::hasFocusWindow(); },
        .isOwnWindow = [](std::uint64_t window) { return FocusHandBack::isOwnWindow(window); },
        .after =
            [](Seconds delay, std::function<void()> work) {
                QTimer::singleShot(static_cast<int>(TimerLimits::clamp(delay).count() * 1000), qApp, std::move(work));
            },
        .watchActiveWindow =
            [watch = std::shared_ptr<ActiveWindowWatch>()](std::function<void()> changed) mutable {
                if (QGuiApplication::platformName() == QLatin1String("xcb"))
                    watch = std::make_shared<ActiveWindowWatch>(std::move(changed));
            },
        .ownPid = static_cast<long>(::getpid()),
    };
}

FocusHandBack::FocusHandBack(Desktop desktop, QObject* parent)
    : QObject(parent)
    , m_desktop(std::move(desktop))
{
    // While another application is in front its window is the one to hand back
    // to: read once now, then each time the window manager activates another.
    if (!m_desktop.watchActiveWindow)
        return;
    m_desktop.watchActiveWindow([this] {
        if (!m_desktop.isActive())
            remember();
    });
    if (!m_desktop.isActive())
        remember();
}

bool FocusHandBack::hasFocusWindow()
{
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible())
            continue;
        const Qt::WindowType type = window->type();
        if (type != Qt::Window && type != Qt::Dialog)
            continue;
        if (window->flags().testFlag(Qt::WindowDoesNotAcceptFocus))
            continue;
        return true;
    }
    return false;
}

bool FocusHandBack::isOwnWindow(std::uint64_t window)
{
    for (const QWindow* own : QGuiApplication::allWindows()) {
        // Only a window that exists on the display has an id to compare.
        if (own->handle() && static_cast<std::uint64_t>(own->winId()) == window)
            return true;
    }
    return false;
}

void FocusHandBack::remember()
{
    const auto active = m_desktop.activeWindow ? m_desktop.activeWindow() : std::nullopt;
    if (!active || active->first == 0)
        return;
    // Our own windows and panels are never handed back to.
    if (active->second && *active->second == m_desktop.ownPid)
        return;
    if (m_desktop.isOwnWindow && m_desktop.isOwnWindow(active->first))
        return;
    m_remembered = active->first;
}

void FocusHandBack::checkSoon(Seconds delay)
{
    QPointer<FocusHandBack> self(this);
    m_desktop.after(delay, [self] {
        if (self)
            self->check();
    });
}

void FocusHandBack::check()
{
    if (!m_desktop.isActive() || m_desktop.hasFocusWindow())
        return;
    handBack();
}

bool FocusHandBack::handBack()
{
    // A window without an owner on it (the active window of a program that
    // has since closed) may have lent its id to one of ours since: handing
    // "back" would bring our own window forward.
    if (m_remembered && m_desktop.isOwnWindow && m_desktop.isOwnWindow(*m_remembered))
        m_remembered.reset();
    return m_remembered && m_desktop.activate(*m_remembered);
}

} // namespace zorvi::app
