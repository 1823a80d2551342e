#pragma once

#include "Audio/MuteControllerPort.h"

namespace zorvi {

// Leaves other audio alone. The default wherever none is given.
class NoMuting final : public MuteControllerPort {
public:
    void dictationStarted(const SoundSettings&) override { }
    void recordingStarted() override { }
    void dictationEnded() override { }
};

} // namespace zorvi
