/*
 * Walks through the set-up steps and hands each pick to the given model, returning the change to
 * save. Unset categories get formal on the way: next() fills the step being left, skip() all of
 * them at once.
 */
#include "Settings/StyleWizard.h"

#include "Settings/StyleModel.h"

namespace zorvi {

namespace {

StyleChange formalIfUnset(StyleModel& model, StyleCategory category)
{
    if (model.selected(category))
        return {};
    return model.choose(Tone::formal, category);
}

} // namespace

std::optional<StyleCategory> StyleWizard::category(Step step)
{
    // The category steps follow the categories' own order.
    if (step == Step::intro)
        return std::nullopt;
    // Step numbers begin at 1 for the first category, so Step::work (2) reads index 1. The two
    // enums must keep the same order.
    return rawCases<StyleCategory>()[static_cast<std::size_t>(step) - 1];
}

std::optional<Tone> StyleWizard::selected(const StyleModel& model) const
{
    const auto shown = category(step);
    if (!shown)
        return std::nullopt;
    // Formal is only displayed here; the model stores it once next() or skip() runs.
    return model.selected(*shown).value_or(Tone::formal);
}

StyleChange StyleWizard::choose(Tone tone, StyleModel& model) const
{
    const auto shown = category(step);
    return shown ? model.choose(tone, *shown) : StyleChange {};
}

StyleChange StyleWizard::next(StyleModel& model)
{
    const auto shown = category(step);
    StyleChange change = shown ? formalIfUnset(model, *shown) : StyleChange {};
    // The step stays on the last one, so isFinished alone tells that the set-up is over.
    if (isLast())
        isFinished = true;
    else
        step = static_cast<Step>(static_cast<int>(step) + 1);
    return change;
}

void StyleWizard::back()
{
    if (canGoBack())
        step = static_cast<Step>(static_cast<int>(step) - 1);
}

StyleChange StyleWizard::skip(StyleModel& model)
{
    StyleChange change;
    for (const StyleCategory category : rawCases<StyleCategory>())
        change.merge(formalIfUnset(model, category));
    isFinished = true;
    return change;
}

} // namespace zorvi
