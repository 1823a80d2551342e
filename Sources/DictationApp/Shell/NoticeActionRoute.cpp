/*
 * Turns the button pressed on a notice card into a step, returned as a value for the caller to
 * carry out. The action alone settles the step, except for the microphone answers and the sharing
 * actions, which depend on the notice too and lead nowhere without it.
 */
#include "Shell/NoticeActionRoute.h"

#include "InsightsPage/MilestoneAction.h"
#include "Notices/NoticeKind.h"

namespace zorvi::app {

std::optional<NoticeActionRoute::Step> NoticeActionRoute::of(NoticeAction action, const std::optional<Notice>& notice)
{
    using Signal = ControllerEvent::Signal;
    switch (action) {
    case NoticeAction::undo:
        return Dictation {Signal::undoCancel, true};
    case NoticeAction::openHistory:
        return OpenMain {MainPage::home};
    case NoticeAction::cancel:
        return Dictation {Signal::cancel};
    case NoticeAction::selectMicrophone:
        return OpenSettings {SettingsPanel::general};
    case NoticeAction::recoverText:
        return PasteLast {};
    case NoticeAction::great:
        return Dictation {Signal::pressEnterGreat};
    case NoticeAction::disable:
        return Dictation {Signal::pressEnterDisable};
    case NoticeAction::insert:
        return Dictation {Signal::insertAfterDisconnect, true};
    case NoticeAction::switchMicrophone:
    case NoticeAction::dontSwitch:
        // The answer belongs to the offer of one named microphone.
        if (!notice || notice->kind() != NoticeKind::switchMicrophone)
            return std::nullopt;
        // The notice's text is handed on as the microphone's name, so the kind has to be checked
        // first.
        return AnswerSwitch {
            notice->text(), action == NoticeAction::switchMicrophone ? SwitchAnswer::switchTo : SwitchAnswer::stay};
    case NoticeAction::download:
        return OpenSettings {SettingsPanel::dataPrivacy};
    case NoticeAction::share:
    case NoticeAction::addToLinkedIn:
        if (!notice)
            return std::nullopt;
        // The destination depends on both notice and action, and there may be none for the pair.
        if (std::optional<GrowthDestination> destination = MilestoneAction::destination(*notice, action))
            return OpenGrowth {std::move(*destination)};
        return std::nullopt;
    }
    // Reached only by a value that matches no case above.
    return std::nullopt;
}

} // namespace zorvi::app
