/*
 * Tracks the open settings panel and the stack of subpanels above it, last one on top. push()
 * keeps both consistent by switching to the subpanel's parent panel first, which empties the
 * stack.
 */
#include "SettingsStore/SettingsRoute.h"

#include <algorithm>

namespace zorvi {

std::optional<SettingsSubpanel> SettingsRoute::top() const
{
    if (stack.empty())
        return std::nullopt;
    return stack.back();
}

void SettingsRoute::show(SettingsPanel newPanel)
{
    panel = newPanel;
    stack.clear();
}

void SettingsRoute::push(const SettingsSubpanel& subpanel)
{
    if (parent(subpanel) != panel)
        show(parent(subpanel));
    // Pushing the subpanel already on top changes nothing, so one step back still leaves it.
    if (!stack.empty() && stack.back() == subpanel)
        return;
    stack.push_back(subpanel);
}

void SettingsRoute::pop()
{
    if (!stack.empty())
        stack.pop_back();
}

void SettingsRoute::closeAccountSubpanels()
{
    std::erase_if(
        stack, [](const SettingsSubpanel& subpanel) { return std::holds_alternative<LinkedInSubpanel>(subpanel); });
}

std::optional<std::string> SettingsRoute::backTitle(Lang lang) const
{
    if (stack.empty())
        return std::nullopt;
    if (stack.size() == 1)
        return std::string(title(panel, lang));
    // Names the entry below the top: with A then B on the stack, the title is that of A.
    return std::string(title(stack[stack.size() - 2], lang));
}

std::string_view SettingsRoute::backArrowSymbol(Lang lang)
{
    return lang == Lang::ar ? "chevron.right" : "chevron.left";
}

} // namespace zorvi
