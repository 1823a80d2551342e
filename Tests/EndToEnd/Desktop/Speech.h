#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <cstdint>
#include <vector>

namespace zorvi::test {

// A paragraph spoken by espeak-ng, as 16 kHz mono 16-bit samples: what the
// tests play into the virtual microphone, and what they look for in the
// audio the service received.
class Speech {
public:
    static constexpr int sampleRate {16000};

    // Made once per program, in a temporary folder.
    static const Speech& paragraph();

    const QString& wavFile() const { return m_wavFile; }
    const std::vector<std::int16_t>& samples() const { return m_samples; }
    double seconds() const { return static_cast<double>(m_samples.size()) / sampleRate; }

    // Where received audio lies in the speech: the best alignment, the
    // loudness of what was received and of its difference from the speech
    // there (silence before and after the speech counts as zeros).
    struct Match {
        // Sample of the speech at which the received audio begins; negative
        // when it began before the speech.
        std::int64_t offset {0};
        double receivedRms {0};
        double differenceRms {0};
    };
    Match locate(const QByteArray& received) const;

    // Plays the speech into a virtual microphone's feed until destroyed: the
    // default microphone's ("mic_feed") unless another feed sink is named.
    class Playing {
    public:
        explicit Playing(const QString& feed = QStringLiteral("mic_feed"));
        ~Playing();
        Playing(const Playing&) = delete;
        Playing& operator=(const Playing&) = delete;

    private:
        QProcess m_player;
    };

private:
    Speech();

    QString m_wavFile;
    std::vector<std::int16_t> m_samples;
};

} // namespace zorvi::test
