#include "Adapters/Typing/LearningProbe.h"

#include "Adapters/Typing/EventPump.h"
#include "Adapters/Typing/FrontmostApp.h"
#include "Adapters/Typing/Patience.h"
#include "Platform/Accessibility/AccessibleCalls.h"
#include "Platform/Accessibility/AtSpi.h"
#include "QtSupport/MainQueue.h"

namespace zorvi::LearningProbe {

namespace {

// The innermost scope of this thread; nullptr outside any.
thread_local SharedFocus* sharedFocusScope = nullptr;

std::optional<AccessibleElement> searchHere(
    std::chrono::milliseconds timeout, AccessibleElement::TextNext next, AccessibleElement::Miss* miss)
{
    AtSpi::Call call(timeout);
    return AccessibleElement::focusedInActiveWindow(nullptr, next, AccessibleElement::Remembered::confirm, miss);
}

// Asked on the main thread, the search runs on a thread of its own while the
// event loop turns, since a long page's tree takes up to a second to walk and
// the talk key's presses, the clipboard's requests and the indicator are
// served meanwhile. Its unanswered calls count as the caller's, which tells a
// busy application from one that answered.
std::optional<AccessibleElement> searchFocusedElement(std::chrono::milliseconds timeout,
    AccessibleElement::TextNext next = AccessibleElement::TextNext::no, AccessibleElement::Miss* miss = nullptr)
{
    if (!app::onMainThread())
        return searchHere(timeout, next, miss);
    std::optional<AccessibleElement> found;
    std::uint64_t unanswered = 0;
    EventPump::runWhile([&] {
        const std::uint64_t before = AccessibleCalls::unanswered();
        found = searchHere(timeout, next, miss);
        unanswered = AccessibleCalls::unanswered() - before;
    });
    AccessibleCalls::countUnanswered(unanswered);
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
        outermost->m_element = searchFocusedElement(timeout, AccessibleElement::TextNext::no, &outermost->m_miss);
        outermost->m_searched = true;
    }
    return outermost->m_element;
}

std::optional<AccessibleElement> focusedElementPatiently(
    AccessibleElement::TextNext next, AccessibleElement::Miss* miss)
{
    SharedFocus* outermost = SharedFocus::outermost();
    if (outermost && outermost->m_searched) {
        if (miss)
            *miss = outermost->m_miss;
        return outermost->m_element;
    }
    AccessibleElement::Miss why = AccessibleElement::Miss::none;
    auto found = Patience::ask(
        [next, &why](std::chrono::milliseconds timeout) { return searchFocusedElement(timeout, next, &why); });
    if (miss)
        *miss = why;
    if (outermost) {
        outermost->m_miss = why;
        outermost->m_element = found;
        // The text that came along is this caller's: a later read in the
        // scope may follow a change of the field, and asks it again.
        if (outermost->m_element)
            outermost->m_element->forgetTextAsFound();
        outermost->m_searched = true;
    }
    return found;
}

void noneToFind(AccessibleElement::Miss miss)
{
    SharedFocus* outermost = SharedFocus::outermost();
    if (!outermost || outermost->m_searched)
        return;
    outermost->m_element.reset();
    outermost->m_miss = miss;
    outermost->m_searched = true;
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
