#pragma once

#include "Ports/MicrophoneManagerPort.h"

namespace zorvi {

// Records from whatever the capture opens and never reports a device gone. The default wherever none is given.
class NoMicrophoneChoice final : public MicrophoneManagerPort {
public:
    MicStart startChoice() override { return MicStart {MicStart::Open {MicDevice {}, false}}; }
    void setOnInUseDisconnected(std::function<void()>) override { }
};

} // namespace zorvi
