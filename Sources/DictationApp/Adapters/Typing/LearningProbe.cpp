#include "Adapters/Typing/LearningProbe.h"

#include "Adapters/Typing/FrontmostApp.h"
#include "Adapters/Typing/Patience.h"
#include "Platform/Accessibility/AtSpi.h"

namespace zorvi::LearningProbe {

namespace {

// The innermost scope of this thread; nullptr outside any.
thread_local SharedFocus* sharedFocusScope = nullptr;

std::optional<AccessibleElement> searchFocusedElement(
    std::chrono::milliseconds timeout, AccessibleElement::TextNext next = AccessibleElement::TextNext::no)
{
    AtSpi::Call call(timeout);
    auto found = AccessibleElement::focusedInActiveWindow(nullptr, next);
    // A field kept focused in a window behind, or in another application,
    // is not where the keys go: it is neither read, written nor judged by.
    if (found && !found->withKeyboard())
        return std::nullopt;
    return found;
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

std::optional<AccessibleElement> focusedElementPatiently(AccessibleElement::TextNext next)
{
    SharedFocus* outermost = SharedFocus::outermost();
    if (outermost && outermost->m_searched)
        return outermost->m_element;
    auto found
        = Patience::ask([next](std::chrono::milliseconds timeout) { return searchFocusedElement(timeout, next); });
    if (outermost) {
        outermost->m_element = found;
        // The text that came along is this caller's: a later read in the
        // scope may follow a change of the field, and asks it again.
        if (outermost->m_element)
            outermost->m_element->forgetTextAsFound();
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
