/*
 * Builds the fixed rows that describe support, sign-in, permission and onboarding windows in
 * chosen states. The rows are plain data: nothing here opens a window or moves a flow, so a row
 * takes effect only through the code that reads it. The functions share no state and return a new
 * vector by value on every call.
 */
#include "Samples/SampleGroupRows.h"

#include "Samples/SampleProfile.h"

namespace zorvi::Samples {

std::vector<SupportRow> supportSheetStates()
{
    // Only the last row carries an answer; the first two hold nullopt, which stands for a sheet
    // not sent yet.
    return {
        {"support-talk-empty", SupportEntry::talkToSupport, "", std::nullopt},
        {"support-feedback-draft", SupportEntry::shareFeedback,
            "الشريط حلو أوي، بس نفسي يبقى فيه اختصار للـ undo.\nThe Arabic dictation is great.", std::nullopt},
        {"support-failed", SupportEntry::talkToSupport, "الإملاء وقف خالص بعد ما فتحت برنامج تاني.",
            SupportAnswer::failed},
    };
}

std::vector<WelcomeRow> welcomeStates()
{
    return {
        {"welcome-a1-welcome", WelcomeStep {WelcomeStep::Welcome {}}},
        {"welcome-a2-loading", WelcomeStep::loading(SignInMethod::google)},
        {"welcome-a3-waiting", WelcomeStep {WelcomeStep::Waiting {}}},
        {"welcome-a4-offline", WelcomeStep::offline(false)},
        {"welcome-a5-signedin", WelcomeStep {WelcomeStep::SignedIn {std::string(SampleNames::email)}}},
    };
}

std::vector<SetupRow> setupStates()
{
    return {{"setup-missing", false}, {"setup-allowed", true}};
}

std::vector<OnboardingRow> onboardingStates()
{
    using Step = OnboardingStep;
    // Fields left out keep the defaults of OnboardingRow, so the microphone panel row has neither
    // a level nor a verdict, while the unavailable row has a level that is present and equals 0.
    // Designators must follow the order in which the struct declares its fields, or the rows stop
    // compiling.
    return {
        {.name = "onboarding-90-permissions", .step = Step::permissions},
        {.name = "onboarding-91-mic", .step = Step::micTest, .meter = 0.62, .micState = MicStepState::heard},
        {.name = "onboarding-91-mic-listening",
            .step = Step::micTest,
            .meter = 0.2,
            .micState = MicStepState::listening},
        {.name = "onboarding-92-mic-nohear", .step = Step::micTest, .meter = 0.1, .micState = MicStepState::notHeard},
        {.name = "onboarding-93-mic-unavailable",
            .step = Step::micTest,
            .meter = 0,
            .micState = MicStepState::unavailable},
        {.name = "onboarding-93-mic-panel", .step = Step::micTest, .microphonePanel = true},
        {.name = "onboarding-94-keys", .step = Step::keys},
        {.name = "onboarding-94-keys-alternative", .step = Step::keys, .alternativeKeys = true},
        {.name = "onboarding-95-practice-waiting", .step = Step::practicePersonal},
        {.name = "onboarding-95-practice", .step = Step::practicePersonal, .practised = "تمام هعدّي عليك الساعة 8"},
        {.name = "onboarding-96-practice-email-waiting", .step = Step::practiceEmail},
        {.name = "onboarding-96-practice-email",
            .step = Step::practiceEmail,
            .practised = "أهلاً يا نادين،\nمرفق تقرير الحملة، ياريت تبعتيلي أي ملاحظات.\nشكراً، كريم"},
        {.name = "onboarding-97-data", .step = Step::data},
        {.name = "onboarding-97-data-one-row", .step = Step::data, .oneDataRow = true},
        {.name = "onboarding-99-icon", .step = Step::meetIcon},
        // GNOME outside the input group: only X applications hear the talk key.
        {.name = "onboarding-99-icon-x-clients-only", .step = Step::meetIcon, .keys = KeySource::xClientsOnly},
    };
}

} // namespace zorvi::Samples
