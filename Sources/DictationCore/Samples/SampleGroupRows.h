#pragma once

#include "Onboarding/MicStepState.h"
#include "Onboarding/OnboardingStep.h"
#include "Onboarding/PermissionSetup.h"
#include "Onboarding/WelcomeStep.h"
#include "SupportMessages/SupportAnswer.h"
#include "SupportMessages/SupportEntry.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvi::Samples {

// A support sheet of the samples: what it was opened for, the text typed and,
// when it was sent, the answer the fixed port gives.
struct SupportRow {
    std::string name;
    SupportEntry entry;
    std::string text;
    std::optional<SupportAnswer> answer;
};
// "support-talk-empty", "support-feedback-draft", "support-failed".
std::vector<SupportRow> supportSheetStates();

// The sign-in window at each of its steps: "welcome-a1-welcome" … "welcome-a5-signedin".
struct WelcomeRow {
    std::string name;
    WelcomeStep step;
};
std::vector<WelcomeRow> welcomeStates();

// The permission setup window with nothing granted ("setup-missing") or everything ("setup-allowed").
struct SetupRow {
    std::string name;
    bool granted;
};
std::vector<SetupRow> setupStates();

// The onboarding window at a step (reached through the flow's own events
// after sign-in), then what the row changes on the window's model.
struct OnboardingRow {
    std::string name;
    OnboardingStep step;
    // The microphone check's level and verdict.
    std::optional<double> meter {};
    std::optional<MicStepState> micState {};
    // The microphone sub-panel opened over the window.
    bool microphonePanel {false};
    // The alternative key preset (with the fn key) as the store's shortcuts.
    bool alternativeKeys {false};
    // The text the practice step shows as dictated.
    std::optional<std::string> practised {};
    // Before the flow moves: the account offers cloud storage and context, not improvement.
    bool oneDataRow {false};
    // Where the talk key is heard.
    KeySource keys {KeySource::display};
};
std::vector<OnboardingRow> onboardingStates();

} // namespace zorvi::Samples
