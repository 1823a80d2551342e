#pragma once

#include "HomeHistory/HistoryAudioPlayer.h"
#include "Support/Diagnostics.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QBuffer>
#include <QByteArray>

#include <memory>
#include <optional>

class QAudioSink;

namespace zorvi {

class M4ACodecPort;

// Samples ready for the audio output: 16-bit PCM in the given format.
struct PlayablePcm {
    QByteArray samples {};
    int sampleRate {16000};
    int channels {1};
};

// Plays one recording's PCM through the desktop's sound server (QAudioSink).
// Main thread only.
class QtHistoryPlayer final : public HistoryAudioPlayer {
public:
    QtHistoryPlayer(PlayablePcm pcm, const QAudioDevice& device);
    ~QtHistoryPlayer() override;

    double duration() const override;
    double currentTime() const override;
    void setCurrentTime(double seconds) override;
    bool isPlaying() const override;
    void play() override;
    void pause() override;
    void stop() override;

private:
    qint64 frameBytes() const { return 2 * m_format.channelCount(); }
    double secondsOf(qint64 bytes) const;
    // Starts the output afresh at the stored offset.
    void startAtOffset();

    QByteArray m_samples;
    QAudioFormat m_format;
    QAudioDevice m_device;
    QBuffer m_buffer;
    std::unique_ptr<QAudioSink> m_sink;
    // Where the output starts (or started) in the samples.
    qint64 m_offset {0};
    bool m_playing {false};
    bool m_paused {false};
};

// Makes players of the history's recordings: WAV files of 16-bit PCM, or M4A
// decoded by the codec off the main thread. Each plays on the default output as
// it was when asked for, unless a device is given.
class QtHistoryPlayers final : public HistoryPlayerPort {
public:
    QtHistoryPlayers(std::shared_ptr<M4ACodecPort> decoder, Diagnostics diagnostics,
        std::optional<QAudioDevice> device = std::nullopt);

    void load(const Bytes& audio, Loaded completion) override;

    // The PCM of WAV (16-bit PCM only) or M4A data; none for anything else.
    static std::optional<PlayablePcm> decode(const Bytes& audio, M4ACodecPort& decoder, const Diagnostics& diagnostics);

private:
    std::shared_ptr<M4ACodecPort> m_decoder;
    Diagnostics m_diagnostics;
    std::optional<QAudioDevice> m_device;
};

} // namespace zorvi
