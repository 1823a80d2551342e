#include "Adapters/Typing/FrontmostApp.h"

#include "Adapters/Typing/BrowserSite.h"
#include "Adapters/Typing/LearningProbe.h"
#include "Platform/Accessibility/AccessibleCalls.h"
#include "Platform/Accessibility/ActiveApplication.h"
#include "Platform/Accessibility/SilentApplications.h"
#include "Platform/Session/GraphicalSession.h"
#include "Platform/System/SessionDesktopEntries.h"
#include "Platform/Wayland/SwayIpc.h"
#include "Platform/X11/ActiveWindow.h"
#include "QtSupport/MainQueue.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <utility>

namespace zorvi {

namespace {

std::string hexWindowId(std::uint64_t window)
{
    char text[2 + 16 + 1] {};
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(window));
    return text;
}

// The id of the entry that claims the application by either name, else its name.
std::string appIdFor(const std::string& className, const std::string& instanceName, const std::string& name)
{
    // Installing an application while we run is rare: the entries are read once.
    const auto entries = SessionDesktopEntries::awaitRead();
    return entries->idFor(className, instanceName).value_or(name);
}

} // namespace

FrontmostApp::Application FrontmostApp::application()
{
    if (const auto window = ActiveWindow::current())
        return applicationOf(*window);
    // A native Wayland window is no X window, and XWayland names none while
    // one has the keyboard.
    if (!app::GraphicalSession::nativeWayland())
        return {};
    SharedLook& shared = sharedLook();
    if (shared.answer)
        return *shared.answer;
    Application app = lookPastTheDisplay();
    // Only the main thread's looks are shared, and only until its event loop
    // turns: a later turn may have seen the user move on.
    if (app::onMainThread()) {
        shared.answer = app;
        if (!std::exchange(shared.forgetQueued, true)) {
            QTimer::singleShot(0, QCoreApplication::instance(), [] { sharedLook() = {}; });
        }
    }
    return app;
}

FrontmostApp::Application FrontmostApp::lookPastTheDisplay()
{
    Application untold;
    untold.untold = true;
    // On sway its own answer only: the bus names the same window otherwise,
    // and a dictation's window must not change names between two looks.
    if (SwayIpc::available()) {
        const auto focused = SwayIpc::focused();
        // Silence and an empty workspace read alike.
        untold.unanswered = true;
        return focused ? applicationOf(*focused) : untold;
    }
    const std::uint64_t unansweredBefore = AccessibleCalls::unanswered();
    const auto look = ActiveApplication::look();
    untold.unanswered = AccessibleCalls::unanswered() != unansweredBefore;
    untold.contested = look.contested;
    untold.notInFront = look.notInFront;
    return look.active ? applicationOf(*look.active) : untold;
}

std::optional<FrontmostApp::Application>& FrontmostApp::meant()
{
    static std::optional<Application> named;
    return named;
}

std::optional<FrontmostApp::Application> FrontmostApp::takeMeant()
{
    return std::exchange(meant(), std::nullopt);
}

FrontmostApp::SharedLook& FrontmostApp::sharedLook()
{
    static SharedLook look;
    return look;
}

FrontmostApp::Application FrontmostApp::applicationOf(const ActiveWindow& window)
{
    Application app;
    app.name = window.className.empty() ? window.instanceName : window.className;
    app.appId = appIdFor(window.className, window.instanceName, app.name);
    app.pid = window.pid;
    app.windowTitle = window.title;
    app.windowId = hexWindowId(window.windowId);
    app.windowClass = window.className;
    app.windowInstance = window.instanceName;
    app.onDisplay = true;
    return app;
}

FrontmostApp::Application FrontmostApp::applicationOf(const SwayIpc::FocusedWindow& window)
{
    Application app;
    // A native window names its application; an X one under XWayland its class.
    app.windowClass = window.appId.empty() ? window.windowClass : window.appId;
    app.windowInstance = window.appId.empty() ? window.windowInstance : window.appId;
    app.name = app.windowClass.empty() ? app.windowInstance : app.windowClass;
    app.appId = appIdFor(app.windowClass, app.windowInstance, app.name);
    app.pid = window.pid;
    app.windowTitle = window.title;
    app.windowId = "sway:" + std::to_string(window.id);
    return app;
}

FrontmostApp::Application FrontmostApp::applicationOf(const ActiveApplication& active)
{
    Application app;
    app.name = active.name;
    app.appId = appIdFor(active.name, active.name, active.name);
    app.pid = active.pid;
    app.windowTitle = active.windowTitle;
    app.windowId = active.window.busName + active.window.path;
    app.busName = active.window.busName;
    app.windowClass = active.name;
    app.windowInstance = active.name;
    return app;
}

void FrontmostApp::prepare()
{
    // The display's connection only: naming the window would read the
    // installed applications, which the launch never waits for.
    static_cast<void>(ActiveWindow::current());
}

AppContext FrontmostApp::current()
{
    // A dictation begins here: a program silent in the last one is asked again.
    SilentApplications::forget();
    const auto app = application();
    meant() = app;
    AppContext context = contextOf(app);
    if (BrowserSite::isKnown(app.appId)) {
        const std::string window = app.windowId + '\n' + app.windowTitle;
        const auto look = [this, appId = app.appId, window] {
            auto site = BrowserSite::host(appId, LearningProbe::focusedElement());
            const std::lock_guard guard(m_siteLock);
            m_siteSeen = {window, site};
            return site;
        };
        std::optional<SiteSeen> seen;
        {
            const std::lock_guard guard(m_siteLock);
            if (m_siteSeen.window == window)
                seen = m_siteSeen;
        }
        if (seen) {
            // Known for this window: no wait, and a look for the next dictation.
            context.site = seen->site;
            m_siteLooks.run([look] { look(); });
        } else {
            context.site = m_siteLooks.within<std::optional<std::string>>(siteLimit, look).value_or(std::nullopt);
        }
    }
    return context;
}

AppContext FrontmostApp::contextOf(const Application& app)
{
    AppContext context;
    context.appId = app.appId;
    context.windowTitle = app.windowTitle;
    if (!app.windowId.empty())
        context.windowId = app.windowId;
    context.look = app.look();
    return context;
}

AppContext FrontmostApp::currentApplication()
{
    return contextOf(application());
}

std::string FrontmostApp::currentAppId()
{
    return application().appId;
}

std::optional<std::string> FrontmostApp::currentWindowId()
{
    if (const auto window = ActiveWindow::current())
        return hexWindowId(window->windowId);
    auto windowId = application().windowId;
    if (windowId.empty())
        return std::nullopt;
    return windowId;
}

} // namespace zorvi
