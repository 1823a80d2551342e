#pragma once

#include "Audio/SoundPlayerPort.h"
#include "Audio/SoundSettingsPort.h"

#include <memory>

namespace zorvi {

// How the settings panel changes the sound switches.
class SoundSettingsControl final {
public:
    SoundSettingsControl(std::shared_ptr<SoundSettingsPort> store, std::shared_ptr<SoundPlayerPort> player);

    SoundSettings settings() const { return m_store->soundSettings(); }

    // Turning sounds on from off plays the start sound as a sample.
    void setSoundsOn(bool on);
    // Turning muting on turns pausing off, and the other way round.
    void setMuteAudio(bool on);
    void setPauseMusic(bool on);

private:
    std::shared_ptr<SoundSettingsPort> m_store;
    std::shared_ptr<SoundPlayerPort> m_player;
};

} // namespace zorvi
