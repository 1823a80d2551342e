#pragma once

#include "InsightsPage/GrowthDestination.h"
#include "Notices/NoticeAction.h"

#include <optional>

namespace zorvi {

class Notice;

// What the Share and add-to-profile buttons of the celebration notices open.
namespace MilestoneAction {

// Share on a milestone opens the share sheet at the milestone card, on the
// new voice profile at the voice card; add-to-profile on a top-user
// milestone opens that month's certificate. Anything else leads nowhere.
std::optional<GrowthDestination> destination(const Notice& notice, NoticeAction action);

} // namespace MilestoneAction

} // namespace zorvi
