#pragma once

#include "Dictation/ControllerEvent.h"
#include "InsightsPage/GrowthDestination.h"
#include "Microphone/MicrophoneManager.h"
#include "Notices/Notice.h"
#include "Notices/NoticeAction.h"
#include "SettingsStore/MainPage.h"
#include "SettingsStore/SettingsPanel.h"

#include <optional>
#include <string>
#include <variant>

namespace zorvi::app {

// Where a notice card's button leads, decided apart from the delegate that
// goes there: a dictation event, pasting the last transcript, a window on a
// page, the answer to a microphone offer or a growth destination.
struct NoticeActionRoute {
    struct Dictation {
        ControllerEvent::Signal signal;
        // Acts on the application the user works in: it gets the focus back first.
        bool afterDeactivation {false};
        bool operator==(const Dictation&) const = default;
    };
    // Always after deactivation: the text goes into the user's application.
    struct PasteLast {
        bool operator==(const PasteLast&) const = default;
    };
    struct OpenMain {
        MainPage page;
        bool operator==(const OpenMain&) const = default;
    };
    struct OpenSettings {
        SettingsPanel panel;
        bool operator==(const OpenSettings&) const = default;
    };
    struct AnswerSwitch {
        std::string name;
        SwitchAnswer answer;
        bool operator==(const AnswerSwitch&) const = default;
    };
    struct OpenGrowth {
        GrowthDestination destination;
        bool operator==(const OpenGrowth&) const = default;
    };
    using Step = std::variant<Dictation, PasteLast, OpenMain, OpenSettings, AnswerSwitch, OpenGrowth>;

    // `notice`: the notice whose card was on screen, if any. None: the button leads nowhere.
    static std::optional<Step> of(NoticeAction action, const std::optional<Notice>& notice);
};

} // namespace zorvi::app
