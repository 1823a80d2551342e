#include "Adapters/Typing/LandingCheck.h"

#include "Adapters/Typing/LearningProbe.h"
#include "Adapters/Typing/Patience.h"
#include "Platform/Accessibility/AtSpi.h"

namespace zorvi {

LandingCheck::LandingCheck(AccessibleElement element, std::string text, TextRange selection, bool readsText)
    : m_element(std::move(element))
    , m_text(std::move(text))
    , m_selection(selection)
    , m_readsText(readsText)
{
    // Named in the log where only the fetch tells: the role says why.
    if (!m_readsText)
        m_role = m_element.description().role.name;
}

std::optional<LandingCheck> LandingCheck::before()
{
    // Waited for while the application is busy: a field read too late to
    // tell is no field at all to the check.
    auto element = LearningProbe::focusedElementPatiently();
    if (!element)
        return std::nullopt;
    auto state = Patience::ask([&element](std::chrono::milliseconds timeout) {
        const AtSpi::Call call(timeout);
        return element->textAndSelection();
    });
    if (!state)
        return std::nullopt;
    const auto editable = Patience::ask([&element](std::chrono::milliseconds timeout) {
        const AtSpi::Call call(timeout);
        return element->description().editable;
    });
    return LandingCheck(std::move(*element), std::move(state->text), state->selection, editable.value_or(false));
}

std::optional<LandingCheck> LandingCheck::beforeOnScreen()
{
    auto check = before();
    if (check) {
        check->m_onScreen = true;
        check->m_readsText = true;
    }
    return check;
}

std::optional<LandingCheck> LandingCheck::from(const std::optional<AccessibleElement>& element,
    const std::optional<AccessibleElement::TextAndSelection>& state, bool editable)
{
    if (!element || !state)
        return std::nullopt;
    return LandingCheck(*element, state->text, state->selection, editable);
}

bool LandingCheck::stillFocused() const
{
    // Waited for as long as a field slow to answer is: a search left
    // unanswered tells nothing, and then nothing is judged.
    const AtSpi::Call call(Patience::patientTimeout);
    const auto now = AccessibleElement::focusedInActiveWindow(
        nullptr, AccessibleElement::TextNext::no, AccessibleElement::Remembered::searchAgain);
    return now && *now == m_element;
}

std::optional<bool> LandingCheck::changed(std::chrono::milliseconds timeout) const
{
    AtSpi::Call call(timeout);
    const auto state = m_element.textAndSelection();
    // A field that stopped answering tells nothing either way.
    if (!state)
        return std::nullopt;
    return state->text != m_text || state->selection != m_selection;
}

} // namespace zorvi
