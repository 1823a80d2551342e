// The indicator panel's clicks and controls, routed to the controllers.
#include "Shell/AppDelegate.h"

#include "Adapters/Settings/SettingsStoreObject.h"
#include "Command/CommandController.h"
#include "Dictation/ControllerEvent.h"
#include "Dictation/DictationController.h"
#include "IndicatorPanel/IndicatorModelObject.h"
#include "IndicatorPanel/IndicatorPanel.h"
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
    panel.setLang(m_settingsStore->store().lang());
}

} // namespace zorvi::app
