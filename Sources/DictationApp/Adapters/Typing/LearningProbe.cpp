#include "Adapters/Typing/LearningProbe.h"

#include "Adapters/Typing/FrontmostApp.h"
#include "Platform/ActiveWindow.h"
#include "Platform/AtSpi.h"

namespace zorvi::LearningProbe {

std::optional<AccessibleElement> focusedElement()
{
    const auto window = ActiveWindow::current();
    AtSpi::Call call(AtSpi::defaultTimeout);
    return AccessibleElement::focused(window ? window->pid : std::nullopt);
}

bool isSecure(const AccessibleElement& element)
{
    return element.isPassword();
}

std::optional<std::string> readValue(const AccessibleElement& element)
{
    return element.value();
}

Result probeFrontmost()
{
    const auto app = FrontmostApp::application();
    Result result {app.appId, app.name.empty() ? app.appId : app.name, false};
    const auto element = focusedElement();
    result.readable = element && !isSecure(*element) && readValue(*element).has_value();
    // There is no switch that makes an application expose its fields later:
    // toolkits join the accessibility bus at start or never.
    return result;
}

} // namespace zorvi::LearningProbe
