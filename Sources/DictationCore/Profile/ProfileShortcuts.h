#pragma once

#include "Shortcuts/ShortcutSet.h"

#include <optional>

namespace zorvi {

struct ProfileView;

// Custom-transform shortcuts follow the profile's transforms.
namespace ProfileShortcuts {

// The shortcut set without the bindings of transforms the profile no longer
// has, when that changes anything. A profile whose transform list could not
// be read completely prunes nothing: a transform missing from it may still exist.
std::optional<ShortcutSet> pruned(const ShortcutSet& shortcuts, const ProfileView& profile);

} // namespace ProfileShortcuts

} // namespace zorvi
