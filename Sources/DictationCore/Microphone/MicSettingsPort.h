#pragma once

#include "Audio/MicSettings.h"

#include <optional>

namespace zorvi {

// Where the microphone preferences are kept.
class MicSettingsPort {
public:
    virtual ~MicSettingsPort() = default;
    // None when nothing was ever saved.
    virtual std::optional<MicSettings> load() = 0;
    virtual void save(const MicSettings& settings) = 0;
};

} // namespace zorvi
