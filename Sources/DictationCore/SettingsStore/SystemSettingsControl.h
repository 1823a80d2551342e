#pragma once

#include "Audio/SoundSettingsControl.h"
#include "Dictation/UserDefaultsSpokenEnterSettings.h"
#include "SettingsStore/SettingsRowId.h"

#include <functional>
#include <memory>

namespace zorvi {

class Defaults;
class SoundPlayerPort;

// The settings switches kept on this machine rather than in the profile. It
// keeps no values of its own: every read goes to the preferences afresh.
class SystemSettingsControl {
public:
    SystemSettingsControl(
        std::shared_ptr<Defaults> defaults, std::shared_ptr<SoundPlayerPort> player,
        std::function<void()> indicatorChanged = [] {});

    // Rows this control does not handle read as off.
    bool isOn(SettingsRowId row) const;
    // Rows this control does not handle are ignored.
    void set(SettingsRowId row, bool on);

private:
    std::shared_ptr<Defaults> m_defaults;
    SoundSettingsControl m_sounds;
    UserDefaultsSpokenEnterSettings m_spokenEnter;
    std::function<void()> m_indicatorChanged;
};

} // namespace zorvi
