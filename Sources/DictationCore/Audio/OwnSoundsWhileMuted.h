#pragma once

#include "Audio/SoundPlayerPort.h"

#include <memory>

namespace zorvi {

class MuteController;

// Drops the lock and warning sounds while our own muting has silenced the
// outputs; every other sound goes to the wrapped player.
class OwnSoundsWhileMuted final : public SoundPlayerPort {
public:
    OwnSoundsWhileMuted(std::shared_ptr<SoundPlayerPort> player, std::shared_ptr<const MuteController> muting);

    static bool skippedWhileMuted(UISound sound) { return sound == UISound::lock || sound == UISound::warning; }

    void play(UISound sound) override;

private:
    std::shared_ptr<SoundPlayerPort> m_player;
    std::shared_ptr<const MuteController> m_muting;
};

} // namespace zorvi
