#pragma once

#include "Support/Bytes.h"

namespace zorvi {

// Encodes a recording for upload.
class AudioEncoderPort {
public:
    virtual ~AudioEncoderPort() = default;

    // 16 kHz mono 16-bit PCM to AAC in an M4A container; empty when nothing could be encoded.
    virtual Bytes encodeAAC(const Bytes& pcm16kMono) = 0;
};

} // namespace zorvi
