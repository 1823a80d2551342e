// The indicator panel's clicks, controls and context menu, routed to the
// controllers, the windows and the microphones.
#include "Shell/AppDelegate.h"

#include "Adapters/Settings/SettingsStoreObject.h"
#include "Audio/MicPickerOptions.h"
#include "Microphone/MicrophoneManager.h"
#include "Command/CommandController.h"
#include "Dictation/ControllerEvent.h"
#include "Dictation/DictationController.h"
#include "IndicatorPanel/IndicatorModelObject.h"
#include "IndicatorPanel/IndicatorPanel.h"
#include "Glyphs/BrandMark.h"
#include "Shell/MenuBar.h"
#include "SettingsStore/SettingsStore.h"

namespace zorvi::app {

void AppDelegate::wireIndicator()
{
    IndicatorPanel& panel = *m_indicator;
    const auto signal = [this](ControllerEvent::Signal signal) {
        return m_alive.weakly([this, signal] {
            if (m_controller)
                m_controller->handle(ControllerEvent(signal));
        });
    };
    panel.onStartHandsFree = signal(ControllerEvent::Signal::handsFreeStart);
    // A click while the talk key is held ends the dictation as letting go would.
    panel.onStopHeld = signal(ControllerEvent::Signal::keyUp);
    panel.onChipsExpired = signal(ControllerEvent::Signal::chipsExpired);
    IndicatorModel& model = panel.model().model();
    model.onCancel = signal(ControllerEvent::Signal::cancel);
    model.onStopHandsFree = signal(ControllerEvent::Signal::handsFreeStop);
    model.onApplyChip = m_alive.weakly([this](const ResultChip& chip) {
        if (m_controller)
            m_controller->handle(ControllerEvent(ControllerEvent::ApplyChip {chip}));
    });
    // The idle character's context menu.
    panel.onPasteLast = m_alive.weakly([this] {
        if (m_controller)
            m_controller->pasteLast();
    });
    panel.onOpenHistory = m_alive.weakly([this] { showMainWindow(); });
    panel.onOpenSettings = m_alive.weakly([this] { showSettingsWindow(); });
    panel.microphoneOptions = [this, token = m_alive.token()] {
        if (!token.alive() || !m_microphones)
            return MicPickerOptions {};
        return MicPickerOptions::make(m_microphones->devices(), m_microphones->settings());
    };
    panel.onChooseMicrophone = m_alive.weakly([this](const std::optional<std::string>& name) {
        if (m_microphones)
            m_microphones->choose(name);
    });
    // Celebrations from the queue play the achievement sound.
    panel.setSounds(m_sounds);
    panel.setLang(m_settingsStore->store().lang());
    // The tray icon shows a recording while the indicator does; after it, the
    // status decides again between idle and a problem.
    panel.onShow = m_alive.weakly([this](const IndicatorState& state) {
        if (!m_menuBar)
            return;
        if (state.isRecording()) {
            m_menuBar->setIcon(BrandMark::IconState::recording);
        } else if (m_menuBar->iconState() == BrandMark::IconState::recording) {
            m_menuBar->setIcon(BrandMark::IconState::idle);
            refreshStatus();
        }
    });
}

} // namespace zorvi::app
