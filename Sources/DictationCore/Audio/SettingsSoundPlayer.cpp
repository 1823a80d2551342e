/*
 * Asks for the settings at each sound that follows the switch, instead of keeping a copy; other
 * sounds skip the question.
 */
#include "Audio/SettingsSoundPlayer.h"

#include <utility>

namespace zorvi {

SettingsSoundPlayer::SettingsSoundPlayer(
    std::shared_ptr<SoundPlayerPort> player, std::function<SoundSettings()> settings)
    : m_player(std::move(player))
    , m_settings(std::move(settings))
{ }

void SettingsSoundPlayer::play(UISound sound)
{
    if (!followsSwitch(sound) || m_settings().soundsOn)
        m_player->play(sound);
}

} // namespace zorvi
