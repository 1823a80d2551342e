#pragma once

#include "Audio/SoundPlayerPort.h"

#include <vector>

namespace zorvi {

// Plays nothing; the default player wherever no real one is given. It keeps
// the sounds it was asked for, in order, so that callers can be checked.
class SilentSoundPlayer final : public SoundPlayerPort {
public:
    void play(UISound sound) override { m_played.push_back(sound); }

    const std::vector<UISound>& played() const { return m_played; }
    void clear() { m_played.clear(); }

private:
    std::vector<UISound> m_played;
};

} // namespace zorvi
