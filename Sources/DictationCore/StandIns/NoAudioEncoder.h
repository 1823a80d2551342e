#pragma once

#include "Ports/AudioEncoderPort.h"

namespace zorvi {

// Encodes nothing, so a history built on it never uploads audio.
class NoAudioEncoder final : public AudioEncoderPort {
public:
    Bytes encodeAAC(const Bytes& pcm16kMono) override
    {
        static_cast<void>(pcm16kMono);
        return {};
    }
};

} // namespace zorvi
