#pragma once

#include "Ports/MicrophoneManagerPort.h"

namespace zorvi::test {

// A microphone manager with one working desk microphone.
class OneMicrophone final : public MicrophoneManagerPort {
public:
    MicStart startChoice() override
    {
        return MicStart {MicStart::Open {MicDevice {"mic-1", "Desk Mic", false, true, false, std::nullopt}, false}};
    }
    void setOnInUseDisconnected(std::function<void()>) override { }
};

} // namespace zorvi::test
