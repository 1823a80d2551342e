#include "Audio/SoundSettingsControl.h"

#include <utility>

namespace zorvi {

SoundSettingsControl::SoundSettingsControl(
    std::shared_ptr<SoundSettingsPort> store, std::shared_ptr<SoundPlayerPort> player)
    : m_store(std::move(store))
    , m_player(std::move(player))
{ }

void SoundSettingsControl::setSoundsOn(bool on)
{
    const SoundSettings current = m_store->soundSettings();
    m_store->save(SoundSettings {on, current.muteAudio(), current.pauseMusic()});
    if (on && !current.soundsOn)
        m_player->play(UISound::start);
}

void SoundSettingsControl::setMuteAudio(bool on)
{
    const SoundSettings current = m_store->soundSettings();
    m_store->save(SoundSettings {current.soundsOn, on, current.pauseMusic() && !on});
}

void SoundSettingsControl::setPauseMusic(bool on)
{
    const SoundSettings current = m_store->soundSettings();
    m_store->save(SoundSettings {current.soundsOn, current.muteAudio() && !on, on});
}

} // namespace zorvi
