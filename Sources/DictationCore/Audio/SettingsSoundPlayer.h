#pragma once

#include "Audio/SoundPlayerPort.h"
#include "Audio/SoundSettings.h"

#include <functional>
#include <memory>

namespace zorvi {

// Passes a sound on only while the user's sounds switch allows it.
class SettingsSoundPlayer final : public SoundPlayerPort {
public:
    SettingsSoundPlayer(std::shared_ptr<SoundPlayerPort> player, std::function<SoundSettings()> settings);

    void play(UISound sound) override;

private:
    std::shared_ptr<SoundPlayerPort> m_player;
    std::function<SoundSettings()> m_settings;
};

} // namespace zorvi
