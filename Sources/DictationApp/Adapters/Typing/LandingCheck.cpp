#include "Adapters/Typing/LandingCheck.h"

#include "Adapters/Typing/LearningProbe.h"
#include "Platform/AtSpi.h"

namespace zorvi {

LandingCheck::LandingCheck(AccessibleElement element, std::string text, TextRange selection)
    : m_element(std::move(element))
    , m_text(std::move(text))
    , m_selection(selection)
{ }

std::optional<LandingCheck> LandingCheck::before()
{
    auto element = LearningProbe::focusedElement();
    if (!element)
        return std::nullopt;
    AtSpi::Call call(AtSpi::defaultTimeout);
    auto text = element->value();
    const auto selection = element->selectedRange();
    if (!text || !selection)
        return std::nullopt;
    return LandingCheck(std::move(*element), std::move(*text), *selection);
}

bool LandingCheck::changed() const
{
    AtSpi::Call call(AtSpi::defaultTimeout);
    const auto text = m_element.value();
    const auto selection = m_element.selectedRange();
    // A field that stopped answering tells nothing either way.
    if (!text || !selection)
        return true;
    return *text != m_text || *selection != m_selection;
}

} // namespace zorvi
