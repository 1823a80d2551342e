#include "Adapters/Typing/FrontmostApp.h"

#include "Adapters/Typing/BrowserSite.h"
#include "Adapters/Typing/LearningProbe.h"
#include "Platform/System/SessionDesktopEntries.h"
#include "Platform/X11/ActiveWindow.h"

#include <cstdio>

namespace zorvi {

namespace {

std::string hexWindowId(std::uint64_t window)
{
    char text[2 + 16 + 1] {};
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(window));
    return text;
}

} // namespace

FrontmostApp::Application FrontmostApp::application()
{
    const auto window = ActiveWindow::current();
    if (!window)
        return {};
    return applicationOf(*window);
}

FrontmostApp::Application FrontmostApp::applicationOf(const ActiveWindow& window)
{
    Application app;
    app.name = window.className.empty() ? window.instanceName : window.className;
    // Installing an application while we run is rare: the entries are read once.
    const auto entries = SessionDesktopEntries::awaitRead();
    app.appId = entries->idFor(window.className, window.instanceName).value_or(app.name);
    app.pid = window.pid;
    app.windowTitle = window.title;
    app.windowId = hexWindowId(window.windowId);
    app.windowClass = window.className;
    app.windowInstance = window.instanceName;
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
    const auto app = application();
    AppContext context;
    context.appId = app.appId;
    context.windowTitle = app.windowTitle;
    if (!app.windowId.empty())
        context.windowId = app.windowId;
    if (BrowserSite::isKnown(app.appId))
        context.site = BrowserSite::host(app.appId, LearningProbe::focusedElement());
    return context;
}

std::string FrontmostApp::currentAppId()
{
    return application().appId;
}

std::optional<std::string> FrontmostApp::currentWindowId()
{
    const auto window = ActiveWindow::current();
    if (!window)
        return std::nullopt;
    return hexWindowId(window->windowId);
}

} // namespace zorvi
