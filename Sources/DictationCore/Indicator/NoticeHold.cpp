/*
 * Sets how long each kind of notice stays up, from 2.5 to 30 seconds.
 */
#include "Indicator/NoticeHold.h"

namespace zorvi {

Seconds NoticeHold::seconds(const Notice& notice)
{
    switch (notice.kind()) {
    case NoticeKind::micError:
    case NoticeKind::micDisconnected:
        return Seconds {30};
    case NoticeKind::milestone:
        // The topUser milestone gets 10 seconds and other milestones 6. The milestone is
        // dereferenced unchecked, so a notice of this kind must carry one.
        return Seconds {notice.reachedMilestone()->kind == MilestoneKind::topUser ? 10 : 6};
    case NoticeKind::limitReachedRecover:
    case NoticeKind::pressEnterPrompt:
    // Two sentences on what is lost and what to do elsewhere: read in full, not glanced at.
    case NoticeKind::keyringLocked:
        return Seconds {10};
    case NoticeKind::profileImported:
    case NoticeKind::switchMicrophone:
    case NoticeKind::recoverCancelled:
        return Seconds {8};
    case NoticeKind::updateRequired:
    case NoticeKind::hiddenForAnHour:
    case NoticeKind::voiceProfileUpdated:
        return Seconds {6};
    case NoticeKind::transcriptCancelled:
        return Seconds {3};
    case NoticeKind::selectTextFirst:
        return Seconds {2.5};
    // A kind not listed above gets 4 seconds, including one added later without its own case.
    default:
        return Seconds {4};
    }
}

} // namespace zorvi
