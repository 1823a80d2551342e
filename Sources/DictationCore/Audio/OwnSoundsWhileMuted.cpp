/*
 * Checks the outputs actually silenced rather than the mute setting, so lock and warning sounds
 * still play before silencing takes effect.
 */
#include "Audio/OwnSoundsWhileMuted.h"

#include "Audio/MuteController.h"

#include <utility>

namespace zorvi {

OwnSoundsWhileMuted::OwnSoundsWhileMuted(
    std::shared_ptr<SoundPlayerPort> player, std::shared_ptr<const MuteController> muting)
    : m_player(std::move(player))
    , m_muting(std::move(muting))
{ }

void OwnSoundsWhileMuted::play(UISound sound)
{
    if (skippedWhileMuted(sound) && !m_muting->silenced().empty())
        return;
    m_player->play(sound);
}

} // namespace zorvi
