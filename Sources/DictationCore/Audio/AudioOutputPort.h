#pragma once

#include "Audio/OutputLevel.h"
#include "Audio/SilencedOutput.h"

#include <vector>

namespace zorvi {

// The system's output devices as output muting sees them.
class AudioOutputPort {
public:
    virtual ~AudioOutputPort() = default;
    // Whether audio other than ours is playing now.
    virtual bool isPlaybackActive() = 0;
    // The output devices that could be silenced, with their state.
    virtual std::vector<CurrentOutput> currentOutputs() = 0;
    // Silences each output as its record says; answers those that were silenced.
    virtual std::vector<SilencedOutput> silence(const std::vector<SilencedOutput>& outputs) = 0;
    // Gives each output back its state, leaving alone those the user changed
    // meanwhile; answers the records still owed: devices that are absent and
    // devices whose unmute or volume write failed, so that a later retry can
    // give them back.
    virtual std::vector<SilencedOutput> restore(const std::vector<SilencedOutput>& outputs) = 0;
};

} // namespace zorvi
