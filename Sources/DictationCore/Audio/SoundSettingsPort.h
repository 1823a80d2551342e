#pragma once

#include "Audio/SoundSettings.h"

namespace zorvi {

// Where the sound switches are kept.
class SoundSettingsPort {
public:
    virtual ~SoundSettingsPort() = default;
    virtual SoundSettings soundSettings() const = 0;
    virtual void save(const SoundSettings& settings) = 0;
};

} // namespace zorvi
