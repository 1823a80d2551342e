/*
 * Each setter loads the whole settings value from the store, changes one switch in that copy and
 * writes the whole value back, so muting and pausing are saved as a pair that cannot both be on.
 */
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
    SoundSettings settings = m_store->soundSettings();
    const bool wasOn = settings.soundsOn;
    settings.soundsOn = on;
    m_store->save(settings);
    // Only the step from off to on plays the sample; saving on over on stays silent.
    if (on && !wasOn)
        m_player->play(UISound::start);
}

void SoundSettingsControl::setMuteAudio(bool on)
{
    SoundSettings settings = m_store->soundSettings();
    settings.setMuteAudio(on);
    m_store->save(settings);
}

void SoundSettingsControl::setPauseMusic(bool on)
{
    SoundSettings settings = m_store->soundSettings();
    settings.setPauseMusic(on);
    m_store->save(settings);
}

} // namespace zorvi
