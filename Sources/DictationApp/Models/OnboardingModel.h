#pragma once

#include "Interface/K.h"
#include "Interface/Lang.h"
#include "Onboarding/MicStepCheck.h"
#include "Onboarding/MicStepState.h"
#include "Onboarding/OnboardingDataRow.h"
#include "Onboarding/OnboardingStep.h"
#include "Onboarding/PracticeDemo.h"
#include "SettingsStore/SettingsRowId.h"
#include "ShortcutDisplay/TalkKey.h"
#include "Support/Clock.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {
class OnboardingFlow;
class OnboardingPresence;
class PracticeTarget;
struct ShortcutSet;
} // namespace zorvi

namespace zorvi::app {

class MicTestsModel;
class MicrophonePanelModel;
class SettingsStoreObject;
class ShortcutsPanelModel;

// What is pushed over the wizard inside its window.
enum class OnboardingSubpanel { none, microphone, shortcuts };

// The model every view of the onboarding wizard binds to: the step machine,
// the windows' presence and the practice target joined with the settings
// store. It runs the microphone check of its step on a 0.25 s timer while the
// meter is open, opens the microphone and shortcut panels inside the window,
// receives the practice texts and reports each change of step. Main thread only.
class OnboardingModel final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds micTickInterval {250};

    // The practice target is absent where no dictation can run (the snapshot mode).
    OnboardingModel(std::shared_ptr<OnboardingFlow> flow, SettingsStoreObject& store,
        std::shared_ptr<PracticeTarget> practice, QObject* parent = nullptr);
    ~OnboardingModel() override;

    OnboardingFlow& flow() const { return *m_flow; }
    OnboardingPresence& presence() const { return *m_presence; }
    const std::shared_ptr<OnboardingPresence>& sharedPresence() const { return m_presence; }
    OnboardingStep step() const;

    // Raised on every change of step; views rebuild on it.
    int revision() const { return m_revision; }
    OnboardingSubpanel subpanel() const { return m_subpanel; }
    void setSubpanel(OnboardingSubpanel subpanel);
    MicStepState micState() const { return m_micState; }
    void setMicState(MicStepState state);
    const std::optional<std::string>& personalText() const { return m_personalText; }
    const std::optional<std::string>& emailText() const { return m_emailText; }
    void setPracticeText(PracticeDemo demo, std::string text);
    // A fixed meter level in place of the live one (still renderings).
    std::optional<double> meterOverride;
    // Off: the meter never opens and the check never ticks (still renderings).
    bool followsWindow {true};

    // Set by the application.
    std::function<void(OnboardingStep)> onStepChanged {[](OnboardingStep) {}};
    std::function<void()> onOpenDataPrivacy {[] {}};
    Now now {systemNow()};
    // Set by the window: whether it is the active window.
    std::function<bool()> windowIsKey {[] { return false; }};

    void stepChanged();
    bool micVisible() const { return m_micVisible; }
    bool micTicking() const { return m_micTimer.isActive(); }
    void setMicVisible(bool wanted);
    // One tick of the microphone check (the timer's, every 0.25 s while the meter is open).
    void checkMicrophone();
    void openMicrophone(bool quiz);
    void closeSubpanel();
    // The footer's Skip: the microphone check with its verdict, the practice steps as they are.
    void skip();
    // The footer's Continue and Back, and the permission list's done button.
    void next();
    void back();
    void openDataPrivacy() { onOpenDataPrivacy(); }

    // --- What the step views read ---
    struct StepTexts {
        K title;
        std::optional<K> subtitle;
    };
    // The title and subtitle of the step frame; a step it never shows takes the last one's.
    static StepTexts texts(OnboardingStep step);
    // The microphone check heard nothing, or found no microphone.
    bool micFailing() const;
    // Skip shows on the practice steps, and on the microphone check once it failed.
    bool skipShown() const;
    // Continue waits on the microphone check while it fails (Skip leads on then).
    bool continueEnabled() const;
    Lang lang() const;
    const ShortcutSet& shortcuts() const;
    // What the user holds to talk (the store's), and its spoken name in the interface language.
    TalkKey talk() const;
    std::string talkKey() const;
    // "Hold Right Alt anywhere and it wakes up.", or where only X applications
    // hear the talk key, that and the command to bind.
    std::string holdTip() const;
    // The microphone the check listens to, by its picker name.
    std::string micName() const;
    // The fixed level, else the live perceptual one of the microphone test.
    double meterLevel() const;
    MicTestsModel& micTests() const;
    // The talk key's caps without their side, and the word under a lone one.
    std::vector<std::string> keyCaps() const;
    std::string keyCapName() const;
    bool alternativeKeysOn() const;
    // Between the default keys and the alternative preset, keeping custom bindings.
    void switchKeyPreset();
    // The tone of the style the practice's application gets, or the casual default.
    std::string toneLabel(PracticeDemo demo) const;
    // The rows of the data step, from the fetched account or the flow's context.
    std::vector<OnboardingDataRow> dataRows() const;
    bool dataSwitch(OnboardingDataRow row) const;
    void setDataSwitch(OnboardingDataRow row, bool on);
    // The data step explained the same switches as the home page's privacy notice: closed for this account.
    void closePrivacyNotice(const std::vector<OnboardingDataRow>& rows);

    // The sub-panels' own models, made on first use.
    MicrophonePanelModel& microphonePanel();
    ShortcutsPanelModel& shortcutsPanel();

Q_SIGNALS:
    // Anything the views show changed: the step, a sub-panel, the check, a
    // practice text, or the store's language, keys, account or profile.
    void changed();
    void micStateChanged();

private:
    std::shared_ptr<OnboardingFlow> m_flow;
    SettingsStoreObject& m_store;
    std::shared_ptr<PracticeTarget> m_practice;
    std::shared_ptr<OnboardingPresence> m_presence;
    int m_revision {0};
    OnboardingSubpanel m_subpanel {OnboardingSubpanel::none};
    MicStepState m_micState {MicStepState::listening};
    std::optional<std::string> m_personalText {};
    std::optional<std::string> m_emailText {};
    MicStepCheck m_micCheck;
    QTimer m_micTimer;
    bool m_micVisible {false};
    std::unique_ptr<MicrophonePanelModel> m_microphonePanel;
    std::unique_ptr<ShortcutsPanelModel> m_shortcutsPanel;
};

} // namespace zorvi::app
