#pragma once

#include "Audio/SilencedOutput.h"

#include <vector>

namespace zorvi {

// The crash-safe record of the outputs we silenced and still owe back.
class MuteMarkerPort {
public:
    virtual ~MuteMarkerPort() = default;
    virtual std::vector<SilencedOutput> load() = 0;
    virtual void save(const std::vector<SilencedOutput>& outputs) = 0;
};

} // namespace zorvi
