#pragma once

namespace zorvi {

// The device-local sound switches. Silencing other audio and pausing media
// players exclude each other, so those two change only through operations
// that keep them apart.
class SoundSettings {
public:
    static const SoundSettings desktopDefaults;
    static const SoundSettings windowsDefaults;

    constexpr SoundSettings(bool soundsOn, bool muteAudio, bool pauseMusic)
        : soundsOn(soundsOn)
        , m_muteAudio(muteAudio)
        , m_pauseMusic(pauseMusic && !muteAudio)
    { }

    bool muteAudio() const { return m_muteAudio; }
    bool pauseMusic() const { return m_pauseMusic; }

    void setMuteAudio(bool on)
    {
        m_muteAudio = on;
        if (on)
            m_pauseMusic = false;
    }

    void setPauseMusic(bool on)
    {
        m_pauseMusic = on;
        if (on)
            m_muteAudio = false;
    }

    bool operator==(const SoundSettings&) const = default;

    bool soundsOn;

private:
    bool m_muteAudio;
    bool m_pauseMusic;
};

// The values a missing preference falls back to here.
inline constexpr SoundSettings SoundSettings::desktopDefaults {true, false, false};
inline constexpr SoundSettings SoundSettings::windowsDefaults {true, true, false};

} // namespace zorvi
