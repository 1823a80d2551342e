/*
 * Passes each conversion on to the decoder, the encoder or WavFile, without keeping any audio
 * between calls.
 */
#include "Adapters/History/HistoryAudioCodec.h"

#include "M4ACodecPort.h"
#include "Ports/AudioEncoderPort.h"
#include "WavFile.h"

namespace zorvi {

HistoryAudioCodec::HistoryAudioCodec(
    std::shared_ptr<AudioEncoderPort> encoder, std::shared_ptr<M4ACodecPort> decoder, Diagnostics diagnostics)
    : m_encoder(std::move(encoder))
    , m_decoder(std::move(decoder))
    , m_diagnostics(std::move(diagnostics))
{ }

std::optional<Bytes> HistoryAudioCodec::pcm16kMono(const Bytes& m4a)
{
    // The decoder is used without a null check, so one must be given to the constructor.
    return m_decoder->pcm16kMono(m4a, m_diagnostics);
}

Bytes HistoryAudioCodec::encodeM4A(const Bytes& pcm16kMono)
{
    // The encoder may be null; the result is then empty, which callers must expect.
    return m_encoder ? m_encoder->encodeAAC(pcm16kMono) : Bytes {};
}

Bytes HistoryAudioCodec::wav(const Bytes& pcm16kMono)
{
    return WavFile::fromPcm16kMono(pcm16kMono);
}

} // namespace zorvi
