#pragma once

#include "Audio/SoundSettings.h"

namespace zorvi {

// What a dictation asks of output muting and media pausing: silence other
// audio for the length of the dictation and give it back afterwards.
class MuteControllerPort {
public:
    virtual ~MuteControllerPort() = default;
    virtual void dictationStarted(const SoundSettings& settings) = 0;
    // Capture has really started; silencing may begin.
    virtual void recordingStarted() = 0;
    virtual void dictationEnded() = 0;
};

} // namespace zorvi
