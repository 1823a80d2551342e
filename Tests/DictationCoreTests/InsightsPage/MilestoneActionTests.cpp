/*
 * Checks where a notice's button leads, as a table of notice, button and expected destination
 * walked by one loop. Share opens the carousel at the milestone or voice profile card, the
 * certificate button works for a top-user milestone alone, and the other pairs listed lead
 * nowhere.
 */
#include "InsightsPage/MilestoneAction.h"
#include "Notices/Notice.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(MilestoneAction, NoticeButtonsLeadToTheCarouselOrTheCertificate)
{
    const Notice words = Notice::milestone({MilestoneKind::words, 10000}, 300);
    const Notice streak = Notice::milestone({MilestoneKind::streak, 7});
    // The milestone's value, 202505, must reach the certificate's destination unchanged. The
    // second number belongs to the notice and does not appear there.
    const Notice top = Notice::milestone({MilestoneKind::topUser, 202505}, 48210);
    const Notice voice = NoticeKind::voiceProfileUpdated;
    // One value serves all three milestone kinds, since the destination names the card to open and
    // not the milestone itself.
    const GrowthDestination atMilestone = GrowthCarousel {ShareCardTag::milestone};

    struct Case {
        const char* what;
        Notice notice;
        NoticeAction action;
        std::optional<GrowthDestination> destination;
    };
    const std::vector<Case> cases {
        {"share a words milestone", words, NoticeAction::share, atMilestone},
        {"share a streak milestone", streak, NoticeAction::share, atMilestone},
        {"share a top-user milestone", top, NoticeAction::share, atMilestone},
        {"add a top user's certificate", top, NoticeAction::addToLinkedIn, GrowthLinkedIn {LinkedInTopUser {202505}}},
        {"certificate of a words milestone", words, NoticeAction::addToLinkedIn, std::nullopt},
        {"certificate of a streak milestone", streak, NoticeAction::addToLinkedIn, std::nullopt},
        {"share the new voice profile", voice, NoticeAction::share, GrowthCarousel {ShareCardTag::voiceProfile}},
        {"certificate of the voice profile", voice, NoticeAction::addToLinkedIn, std::nullopt},
        {"another button of a milestone", top, NoticeAction::great, std::nullopt},
        {"another button of the voice profile", voice, NoticeAction::great, std::nullopt},
        {"share on another notice", Notice(NoticeKind::cancelled), NoticeAction::share, std::nullopt},
        {"certificate on another notice", Notice::server("busy"), NoticeAction::addToLinkedIn, std::nullopt},
    };
    // A mismatch does not stop the loop, so one run reports every wrong row by its description.
    for (const Case& item : cases)
        EXPECT_EQ(MilestoneAction::destination(item.notice, item.action), item.destination) << item.what;
}

} // namespace
} // namespace zorvi
