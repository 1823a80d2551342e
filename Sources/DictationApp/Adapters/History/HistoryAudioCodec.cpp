#include "Adapters/History/HistoryAudioCodec.h"

#include "AACAudioDecoder.h"
#include "Ports/AudioEncoderPort.h"

namespace zorvi {

HistoryAudioCodec::HistoryAudioCodec(std::shared_ptr<AudioEncoderPort> encoder, Diagnostics diagnostics)
    : m_encoder(std::move(encoder))
    , m_diagnostics(std::move(diagnostics))
{ }

std::optional<Bytes> HistoryAudioCodec::pcm16kMono(const Bytes& m4a)
{
    return AACAudioDecoder::pcm16kMono(m4a, m_diagnostics);
}

Bytes HistoryAudioCodec::encodeM4A(const Bytes& pcm16kMono)
{
    return m_encoder ? m_encoder->encodeAAC(pcm16kMono) : Bytes {};
}

Bytes HistoryAudioCodec::wav(const Bytes& pcm16kMono)
{
    return AACAudioDecoder::wav(pcm16kMono);
}

} // namespace zorvi
