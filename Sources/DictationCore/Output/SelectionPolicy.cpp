/*
 * Sorts the focused element into a final answer or a copy fallback, and picks the fallback only
 * while secure input is off.
 */
#include "Output/SelectionPolicy.h"

namespace zorvi::SelectionPolicy {

SelectionStep decide(bool secureInput, const FocusedField& focused)
{
    const auto* field = std::get_if<FocusedTextField>(&focused);
    if (!field)
        return secureInput ? SelectionStep {SelectionAnswer {SecureSelection {}}} : SelectionCopyFallback {};
    if (field->isSecure)
        return SelectionAnswer {SecureSelection {}};
    // A field without a reader counts as unreadable, which differs from an empty string: that one
    // is an answer, NoSelection, and triggers no copy.
    const std::optional<std::string> text = field->selectedText ? field->selectedText() : std::nullopt;
    if (!text)
        return secureInput ? SelectionStep {SelectionAnswer {NoSelection {}}} : SelectionCopyFallback {};
    // Returned exactly as read: trimming is the caller's business.
    if (text->empty())
        return SelectionAnswer {NoSelection {}};
    return SelectionAnswer {SelectedText {Selection {*text, false}}};
}

} // namespace zorvi::SelectionPolicy
