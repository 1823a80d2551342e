#pragma once

#include "HomeHistory/HistoryMediaPorts.h"
#include "Support/Diagnostics.h"

#include <memory>

namespace zorvi {

class AudioEncoderPort;
class M4ACodecPort;

// The history page's conversions: M4A to the recordings' PCM through the
// codec, PCM to M4A with the application's AAC encoder, and PCM to WAV. Holds
// no state of its own, so any thread may call it.
class HistoryAudioCodec final : public HistoryAudioCodecPort {
public:
    HistoryAudioCodec(
        std::shared_ptr<AudioEncoderPort> encoder, std::shared_ptr<M4ACodecPort> decoder, Diagnostics diagnostics);

    std::optional<Bytes> pcm16kMono(const Bytes& m4a) override;
    Bytes encodeM4A(const Bytes& pcm16kMono) override;
    Bytes wav(const Bytes& pcm16kMono) override;

private:
    std::shared_ptr<AudioEncoderPort> m_encoder;
    std::shared_ptr<M4ACodecPort> m_decoder;
    Diagnostics m_diagnostics;
};

} // namespace zorvi
