#pragma once

#include "Ports/MicStart.h"

#include <functional>

namespace zorvi {

// What a dictation asks of the microphone manager: the device to record from at
// the start, and word when that device goes away while in use.
class MicrophoneManagerPort {
public:
    virtual ~MicrophoneManagerPort() = default;
    virtual MicStart startChoice() = 0;
    virtual void setOnInUseDisconnected(std::function<void()> action) = 0;
};

} // namespace zorvi
