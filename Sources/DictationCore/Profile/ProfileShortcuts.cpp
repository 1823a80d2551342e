/*
 * Collects the ids of a profile's transforms and reduces the shortcut set to the custom bindings
 * that match them.
 */
#include "Profile/ProfileShortcuts.h"

#include "Profile/ProfileView.h"

namespace zorvi::ProfileShortcuts {

std::optional<ShortcutSet> pruned(const ShortcutSet& shortcuts, const ProfileView& profile)
{
    if (profile.transformsIncomplete)
        return std::nullopt;
    std::set<std::string> ids;
    for (const CustomTransform& transform : profile.transforms)
        ids.insert(transform.id);
    ShortcutSet kept = shortcuts.keepingCustom(ids);
    // An equal result becomes nullopt, so a value means a real change.
    if (kept == shortcuts)
        return std::nullopt;
    return kept;
}

} // namespace zorvi::ProfileShortcuts
