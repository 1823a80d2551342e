/*
 * Checks Route::of against one table: a case pairs a pressed button with the notice on its card,
 * if there is one, and names the expected step, or nullopt when the press leads nowhere. Only
 * these values are passed in, with no window or controller set up.
 */
#include "Shell/NoticeActionRoute.h"

#include "Notices/NoticeKind.h"

#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

using Route = NoticeActionRoute;
using Signal = ControllerEvent::Signal;

// Every button of every card, and what it must lead to.
TEST(NoticeActionRouteTest, eachButtonLeadsWhereItSays)
{
    const Notice cancelled(NoticeKind::cancelled);
    const Notice offer = Notice::switchMicrophone("USB Headset");
    const Notice words = Notice::milestone(Milestone {MilestoneKind::words, 10000}, 1200);
    // The number 202611 has to arrive unchanged in the LinkedInTopUser step expected below.
    const Notice topUser = Notice::milestone(Milestone {MilestoneKind::topUser, 202611});
    const Notice voice(NoticeKind::voiceProfileUpdated);
    const struct {
        NoticeAction action;
        // Some buttons lead somewhere without a notice, such as openHistory. The microphone
        // answers take the name from it: the offer yields "USB Headset", while the cancelled
        // notice has none to give and yields no step.
        std::optional<Notice> notice;
        // In a Dictation step the flag is true just for undoCancel and insertAfterDisconnect; the
        // undo case gives its reason, that text goes into the user's app.
        std::optional<Route::Step> step;
        const char* why;
    } cases[] {
        {NoticeAction::undo, cancelled, Route::Dictation {Signal::undoCancel, true}, "undo types into the user's app"},
        {NoticeAction::openHistory, std::nullopt, Route::OpenMain {MainPage::home}, "history is the home page"},
        {NoticeAction::cancel, std::nullopt, Route::Dictation {Signal::cancel, false}, "cancel"},
        {NoticeAction::selectMicrophone, std::nullopt, Route::OpenSettings {SettingsPanel::general}, "microphones"},
        {NoticeAction::recoverText, std::nullopt, Route::PasteLast {}, "recover pastes the last text"},
        {NoticeAction::great, std::nullopt, Route::Dictation {Signal::pressEnterGreat, false}, "great"},
        {NoticeAction::disable, std::nullopt, Route::Dictation {Signal::pressEnterDisable, false}, "disable"},
        {NoticeAction::insert, std::nullopt, Route::Dictation {Signal::insertAfterDisconnect, true}, "insert"},
        {NoticeAction::switchMicrophone, offer, Route::AnswerSwitch {"USB Headset", SwitchAnswer::switchTo},
            "switch to the offered microphone"},
        {NoticeAction::dontSwitch, offer, Route::AnswerSwitch {"USB Headset", SwitchAnswer::stay}, "stay"},
        {NoticeAction::switchMicrophone, cancelled, std::nullopt, "an answer without the offer's card does nothing"},
        {NoticeAction::dontSwitch, std::nullopt, std::nullopt, "nor without any card"},
        {NoticeAction::download, std::nullopt, Route::OpenSettings {SettingsPanel::dataPrivacy}, "export"},
        {NoticeAction::share, words, Route::OpenGrowth {GrowthCarousel {ShareCardTag::milestone}},
            "a milestone is shared from its own card"},
        {NoticeAction::share, voice, Route::OpenGrowth {GrowthCarousel {ShareCardTag::voiceProfile}},
            "a new voice profile from the voice card"},
        {NoticeAction::addToLinkedIn, topUser, Route::OpenGrowth {GrowthLinkedIn {LinkedInTopUser {202611}}},
            "the month's certificate"},
        {NoticeAction::addToLinkedIn, words, std::nullopt, "only a top-user milestone has a certificate"},
        {NoticeAction::share, std::nullopt, std::nullopt, "sharing needs the card's notice"},
        {NoticeAction::share, cancelled, std::nullopt, "and a notice worth sharing"},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a wrong one, and the why text
    // tells which case failed.
    for (const auto& entry : cases)
        EXPECT_EQ(Route::of(entry.action, entry.notice), entry.step) << entry.why;
}

} // namespace
} // namespace zorvi::app
