#pragma once

#include "Audio/UISound.h"

namespace zorvi {

// The one way every interface sound is played.
class SoundPlayerPort {
public:
    virtual ~SoundPlayerPort() = default;
    virtual void play(UISound sound) = 0;
};

} // namespace zorvi
