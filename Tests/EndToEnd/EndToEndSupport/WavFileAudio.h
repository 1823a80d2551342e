#pragma once

#include "Ports/AudioPort.h"
#include "Support/Bytes.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace zorvi::test {

// Capture that plays a WAV file of 16 kHz mono 16-bit PCM: after start its
// samples arrive in 3200-byte chunks (100 ms each) on the main thread, one per
// turn of the event loop, as a microphone would deliver them.
class WavFileAudio final : public AudioPort {
public:
    WavFileAudio(QString path, std::function<void(Bytes)> onChunk);
    ~WavFileAudio() override;

    // Throws std::runtime_error when the file is unreadable or not in that format.
    void start() override;
    void stop(std::function<void()> done) override;

    bool finishedPlaying() const { return m_next >= m_pcm.size(); }

    // The PCM samples of a WAV file of that format.
    static Bytes readPcm(const QString& path);
    static void writeWav(const QString& path, const Bytes& pcm);

private:
    void deliverNext();

    QString m_path;
    std::function<void(Bytes)> m_onChunk;
    Bytes m_pcm;
    std::size_t m_next {0};
    bool m_capturing {false};
    std::unique_ptr<QObject> m_context;
};

} // namespace zorvi::test
