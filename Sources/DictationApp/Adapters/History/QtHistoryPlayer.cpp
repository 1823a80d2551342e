/*
 * Turns recorded audio into players and plays them from memory. QtHistoryPlayers::load() decodes
 * on a pool thread, then builds the player on the main thread and hands it over, or null. The
 * player keeps its position as a byte offset into the samples plus the time the current sink has
 * processed. Seeking while playing therefore replaces the sink, while pausing keeps it so that
 * play() can resume it.
 */
#include "Adapters/History/QtHistoryPlayer.h"

#include "HomeHistory/WavReader.h"
#include "M4ACodecPort.h"

#include <QAudioSink>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace zorvi {

QtHistoryPlayer::QtHistoryPlayer(PlayablePcm pcm, const QAudioDevice& device)
    : m_samples(std::move(pcm.samples))
    , m_device(device)
{
    m_format.setSampleRate(pcm.sampleRate);
    m_format.setChannelCount(pcm.channels);
    m_format.setSampleFormat(QAudioFormat::Int16);
    // The buffer reads m_samples in place, so the array must not change while the player lives.
    m_buffer.setBuffer(&m_samples);
}

QtHistoryPlayer::~QtHistoryPlayer()
{
    if (m_sink)
        m_sink->stop();
}

double QtHistoryPlayer::secondsOf(qint64 bytes) const
{
    // The integer division counts whole frames only: 32000 bytes of 16 kHz mono are 16000 frames,
    // or 1.0 second.
    return static_cast<double>(bytes / frameBytes()) / m_format.sampleRate();
}

double QtHistoryPlayer::duration() const
{
    return secondsOf(m_samples.size());
}

double QtHistoryPlayer::currentTime() const
{
    if (!m_sink)
        return secondsOf(m_offset);
    // processedUSecs() counts from the sink's start, not from the start of the recording, so the
    // offset is added. An offset of 2 s with 1.5 s processed gives 3.5 s, capped at the duration.
    const double played = static_cast<double>(m_sink->processedUSecs()) / 1e6;
    return std::min(duration(), secondsOf(m_offset) + played);
}

void QtHistoryPlayer::setCurrentTime(double seconds)
{
    // NaN and infinity become 0, since clamping a NaN would let it through to the rounding.
    const double clamped = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, duration());
    // Rounding to a whole frame before multiplying keeps the offset on a frame boundary, so
    // samples and channels stay aligned. In 16 kHz stereo, 0.5 s is 8000 frames of 4 bytes, or
    // offset 32000.
    m_offset = std::min<qint64>(
        static_cast<qint64>(std::llround(clamped * m_format.sampleRate())) * frameBytes(), m_samples.size());
    if (m_playing)
        startAtOffset();
    else if (m_sink) {
        // A paused output would resume at its old place.
        m_sink->stop();
        m_sink.reset();
        m_paused = false;
    }
}

void QtHistoryPlayer::startAtOffset()
{
    if (m_sink)
        m_sink->stop();
    // A new sink starts its processed time at zero, which currentTime() relies on when it adds the
    // offset.
    m_sink = std::make_unique<QAudioSink>(m_device, m_format);
    // The buffer may still be open from an earlier start, so it is closed before it is opened and
    // moved to the offset.
    m_buffer.close();
    m_buffer.open(QIODevice::ReadOnly);
    m_buffer.seek(m_offset);
    m_sink->start(&m_buffer);
}

bool QtHistoryPlayer::isPlaying() const
{
    if (!m_playing || !m_sink)
        return false;
    // m_playing says only what was asked for; the sink's state tells whether sound is still going
    // out, so this turns false at the end of the samples without a call to stop().
    switch (m_sink->state()) {
    case QAudio::ActiveState:
        return true;
    case QAudio::IdleState:
        // Idle with samples left is a starved output that goes on once the server reads again.
        return !m_buffer.atEnd();
    case QAudio::SuspendedState:
    case QAudio::StoppedState:
        return false;
    }
    return false;
}

void QtHistoryPlayer::play()
{
    if (m_playing)
        return;
    m_playing = true;
    // The suspended sink goes on from where it was. Without one, after stop() or a seek while
    // paused, playback starts at m_offset.
    if (m_paused && m_sink) {
        m_paused = false;
        m_sink->resume();
        return;
    }
    startAtOffset();
}

void QtHistoryPlayer::pause()
{
    if (!m_playing || !m_sink)
        return;
    m_playing = false;
    m_paused = true;
    m_sink->suspend();
}

void QtHistoryPlayer::stop()
{
    m_playing = false;
    m_paused = false;
    if (m_sink) {
        // The position must be read before the sink is dropped, because currentTime() takes the
        // played time from it. A later play() goes on from here, not from the beginning.
        m_offset = std::min<qint64>(
            static_cast<qint64>(std::llround(currentTime() * m_format.sampleRate())) * frameBytes(), m_samples.size());
        m_sink->stop();
        m_sink.reset();
    }
}

QtHistoryPlayers::QtHistoryPlayers(
    std::shared_ptr<M4ACodecPort> decoder, Diagnostics diagnostics, std::optional<QAudioDevice> device)
    : m_decoder(std::move(decoder))
    , m_diagnostics(std::move(diagnostics))
    , m_device(std::move(device))
{ }

std::optional<PlayablePcm> QtHistoryPlayers::decode(
    const Bytes& audio, M4ACodecPort& decoder, const Diagnostics& diagnostics)
{
    // Data that looks like WAV but can't be read gives none at once; it is not passed to the M4A
    // decoder.
    if (WavReader::looksLikeWav(audio)) {
        auto wav = WavReader::read(audio);
        if (!wav)
            return std::nullopt;
        return PlayablePcm {
            QByteArray(reinterpret_cast<const char*>(wav->samples.data()), static_cast<qsizetype>(wav->samples.size())),
            wav->sampleRate, wav->channels};
    }
    const auto pcm = decoder.pcm16kMono(audio, diagnostics);
    if (!pcm)
        return std::nullopt;
    return PlayablePcm {
        QByteArray(reinterpret_cast<const char*>(pcm->data()), static_cast<qsizetype>(pcm->size())), 16000, 1};
}

void QtHistoryPlayers::load(const Bytes& audio, Loaded completion)
{
    const QAudioDevice device = m_device.value_or(QMediaDevices::defaultAudioOutput());
    // The job takes copies and does not capture this, so the caller's audio and this object may
    // both be gone before decoding ends.
    QThreadPool::globalInstance()->start([audio, device, decoder = m_decoder, diagnostics = m_diagnostics,
                                             completion = std::move(completion)]() mutable {
        auto pcm = decode(audio, *decoder, diagnostics);
        // The output is made and used on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [pcm = std::move(pcm), device, diagnostics, completion = std::move(completion)]() mutable {
                // Failed decoding, empty samples and a missing output all reach the completion as
                // a null player; only the log tells them apart.
                if (!pcm || pcm->samples.isEmpty()) {
                    diagnostics.log("history: recording not playable");
                    completion(nullptr);
                } else if (device.isNull()) {
                    diagnostics.log("history: no audio output");
                    completion(nullptr);
                } else {
                    completion(std::make_unique<QtHistoryPlayer>(std::move(*pcm), device));
                }
            },
            Qt::QueuedConnection);
    });
}

} // namespace zorvi
