#include "Adapters/Typing/LearningProbe.h"

#include "Adapters/Typing/FrontmostApp.h"
#include "Adapters/Typing/Patience.h"
#include "Platform/Accessibility/AtSpi.h"

namespace zorvi::LearningProbe {

namespace {

// The innermost scope of this thread; nullptr outside any.
thread_local SharedFocus* sharedFocusScope = nullptr;

std::optional<AccessibleElement> searchFocusedElement(std::chrono::milliseconds timeout)
{
    AtSpi::Call call(timeout);
    return AccessibleElement::focusedInActiveWindow();
}

} // namespace

SharedFocus::SharedFocus()
    : m_outer(sharedFocusScope)
{
    sharedFocusScope = this;
}

SharedFocus::~SharedFocus()
{
    sharedFocusScope = m_outer;
}

SharedFocus* SharedFocus::outermost()
{
    SharedFocus* outermost = sharedFocusScope;
    while (outermost && outermost->m_outer)
        outermost = outermost->m_outer;
    return outermost;
}

std::optional<AccessibleElement> focusedElement(std::chrono::milliseconds timeout)
{
    SharedFocus* outermost = SharedFocus::outermost();
    if (!outermost)
        return searchFocusedElement(timeout);
    if (!outermost->m_searched) {
        outermost->m_element = searchFocusedElement(timeout);
        outermost->m_searched = true;
    }
    return outermost->m_element;
}

std::optional<AccessibleElement> focusedElementPatiently()
{
    SharedFocus* outermost = SharedFocus::outermost();
    if (outermost && outermost->m_searched)
        return outermost->m_element;
    auto found = Patience::ask(searchFocusedElement);
    if (outermost) {
        outermost->m_element = found;
        outermost->m_searched = true;
    }
    return found;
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
