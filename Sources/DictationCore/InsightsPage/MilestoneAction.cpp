/*
 * Decides what opens when a button of a celebration notice is pressed, from the notice's kind and
 * the action; nullopt means the pair opens nothing.
 */
#include "InsightsPage/MilestoneAction.h"

#include "Notices/Notice.h"

namespace zorvi::MilestoneAction {

std::optional<GrowthDestination> destination(const Notice& notice, NoticeAction action)
{
    if (notice.kind() == NoticeKind::voiceProfileUpdated)
        return action == NoticeAction::share
            ? std::optional<GrowthDestination>(GrowthCarousel {ShareCardTag::voiceProfile})
            : std::nullopt;
    if (notice.kind() != NoticeKind::milestone)
        return std::nullopt;
    const std::optional<Milestone> milestone = notice.reachedMilestone();
    if (!milestone)
        return std::nullopt;
    if (action == NoticeAction::share)
        return GrowthCarousel {ShareCardTag::milestone};
    // The certificate takes the milestone's value, so this branch needs both the action and the
    // topUser kind; with another kind the same action gives nullopt.
    if (action == NoticeAction::addToLinkedIn && milestone->kind == MilestoneKind::topUser)
        return GrowthLinkedIn {LinkedInTopUser {milestone->value}};
    return std::nullopt;
}

} // namespace zorvi::MilestoneAction
