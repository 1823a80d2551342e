/*
 * Maps the sound switches to separate Boolean preferences, each with its own fallback.
 */
#include "Audio/UserDefaultsSoundSettings.h"

#include "Support/Defaults.h"

#include <utility>

namespace zorvi {

UserDefaultsSoundSettings::UserDefaultsSoundSettings(std::shared_ptr<Defaults> defaults)
    : m_defaults(std::move(defaults))
{ }

SoundSettings UserDefaultsSoundSettings::soundSettings() const
{
    const SoundSettings fallback = SoundSettings::desktopDefaults;
    // The constructor settles a conflict in the stored values: if both muteKey and pauseKey hold
    // true, muting wins and pausing reads as false until the next save writes that down.
    return SoundSettings {
        m_defaults->boolean(onKey).value_or(fallback.soundsOn),
        m_defaults->boolean(muteKey).value_or(fallback.muteAudio()),
        m_defaults->boolean(pauseKey).value_or(fallback.pauseMusic()),
    };
}

void UserDefaultsSoundSettings::save(const SoundSettings& settings)
{
    m_defaults->set(onKey, settings.soundsOn);
    m_defaults->set(muteKey, settings.muteAudio());
    m_defaults->set(pauseKey, settings.pauseMusic());
}

} // namespace zorvi
