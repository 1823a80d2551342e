/*
 * Has a paragraph spoken to a WAV file by espeak-ng and sox, plays that file into an audio sink
 * with paplay, and finds where received audio lies in it. The one Speech object, made at the first
 * call of paragraph(), holds both the file that Playing plays and the samples that locate compares
 * with, so the two match. If a program fails or the file cannot be read, that first call throws.
 */
#include "Desktop/Speech.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace zorvi::test {

namespace {

constexpr const char* spokenText
    = "Holding the key, I say a few sentences to the computer. The quick brown fox jumps over the lazy dog, "
      "and the dictation keeps listening until I let go. Then the words appear where the cursor was, "
      "one after another, as if I had typed them myself.";

void run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that is not installed ends up here as well, since waitForFinished returns false
    // when nothing was started.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(("speech: " + program + " failed: " + process.readAllStandardError()).toStdString());
}

// The samples of a 16-bit PCM WAV file's "data" chunk.
std::vector<std::int16_t> wavSamples(const QByteArray& file)
{
    // The chunks begin after the 12 bytes of "RIFF", the file size and "WAVE"; each has a 4-byte
    // name and a 4-byte little-endian size before its content.
    qsizetype at = 12;
    while (at + 8 <= file.size()) {
        const QByteArray id = file.mid(at, 4);
        quint32 size = 0;
        std::memcpy(&size, file.constData() + at + 4, 4);
        if (id == "data") {
            // A size larger than what the file holds is cut to the bytes present, so the copy
            // stays inside the buffer.
            const qsizetype bytes = std::min<qsizetype>(size, file.size() - at - 8);
            std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes / 2));
            std::memcpy(samples.data(), file.constData() + at + 8, samples.size() * 2);
            return samples;
        }
        // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size % 2);
    }
    throw std::runtime_error("speech: the WAV file has no data");
}

std::vector<std::int16_t> pcmSamples(const QByteArray& bytes)
{
    // An odd last byte is dropped: 7 bytes give 3 samples.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes.size() / 2));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

} // namespace

const Speech& Speech::paragraph()
{
    static const Speech speech;
    return speech;
}

Speech::Speech()
{
    // Static, so the WAV file is still there for each later Playing and is removed when the
    // program ends.
    static QTemporaryDir folder;
    const QString spoken = folder.filePath(QStringLiteral("spoken.wav"));
    m_wavFile = folder.filePath(QStringLiteral("speech-16k.wav"));
    run(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), spoken, QString::fromUtf8(spokenText)});
    // Brings the voice's own format to the 16 kHz, mono, 16-bit form that wavSamples and locate
    // take for granted.
    run(QStringLiteral("sox"),
        {spoken, QStringLiteral("-r"), QString::number(sampleRate), QStringLiteral("-c"), QStringLiteral("1"),
            QStringLiteral("-b"), QStringLiteral("16"), m_wavFile});
    QFile file(m_wavFile);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("speech: cannot read " + m_wavFile.toStdString());
    m_samples = wavSamples(file.readAll());
}

Speech::Match Speech::locate(const QByteArray& received) const
{
    const std::vector<std::int16_t> heard = pcmSamples(received);
    const auto n = static_cast<std::int64_t>(heard.size());
    const auto m = static_cast<std::int64_t>(m_samples.size());
    Match match;
    // Returns zeros for empty audio, which would otherwise divide by zero in the RMS below.
    if (n == 0)
        return match;
    const auto speechAt = [&](std::int64_t index) -> double {
        return index >= 0 && index < m ? m_samples[static_cast<std::size_t>(index)] : 0.0;
    };

    // Align on the loudest half second received, first every fourth sample, then sample by sample.
    const std::int64_t window = std::min<std::int64_t>(n, sampleRate / 2);
    std::int64_t windowAt = 0;
    // Below any energy, so even pure silence selects the first window.
    double loudest = -1;
    for (std::int64_t start = 0; start + window <= n; start += window / 2) {
        double energy = 0;
        for (std::int64_t i = start; i < start + window; ++i)
            energy += static_cast<double>(heard[static_cast<std::size_t>(i)]) * heard[static_cast<std::size_t>(i)];
        if (energy > loudest) {
            loudest = energy;
            windowAt = start;
        }
    }
    const auto score = [&](std::int64_t offset, std::int64_t step) {
        double product = 0;
        // Dividing by the speech's energy keeps a loud passage from winning by loudness alone.
        // Starting at 1 avoids a division by zero where the window falls wholly outside the
        // speech.
        double speechEnergy = 1;
        for (std::int64_t i = windowAt; i < windowAt + window; i += step) {
            const double s = speechAt(i + offset);
            product += s * heard[static_cast<std::size_t>(i)];
            speechEnergy += s * s;
        }
        return product / std::sqrt(speechEnergy);
    };
    std::int64_t best = 0;
    double bestScore = -1e300;
    // An offset pairs received sample i with speech sample i + offset, so -1600 means the
    // recording began 0.1 s before the speech. The search allows up to one second of that. Taking
    // every fourth offset and every fourth sample costs about a sixteenth of a full search.
    for (std::int64_t offset = -sampleRate; offset < m; offset += 4) {
        const double value = score(offset, 4);
        if (value > bestScore) {
            bestScore = value;
            best = offset;
        }
    }
    const std::int64_t coarse = best;
    // Reset because these scores sum all samples of the window, not a quarter of them, and cannot
    // be compared with the coarse ones.
    bestScore = -1e300;
    for (std::int64_t offset = coarse - 8; offset <= coarse + 8; ++offset) {
        const double value = score(offset, 1);
        if (value > bestScore) {
            bestScore = value;
            best = offset;
        }
    }

    // Measured over everything received, not just the window, so samples lost or altered elsewhere
    // show up. The volume is not evened out: 100 received throughout where the speech has 90 gives
    // a receivedRms of 100 and a differenceRms of 10.
    double heardEnergy = 0;
    double differenceEnergy = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const double sample = heard[static_cast<std::size_t>(i)];
        const double difference = sample - speechAt(i + best);
        heardEnergy += sample * sample;
        differenceEnergy += difference * difference;
    }
    match.offset = best;
    match.receivedRms = std::sqrt(heardEnergy / static_cast<double>(n));
    match.differenceRms = std::sqrt(differenceEnergy / static_cast<double>(n));
    return match;
}

Speech::Playing::Playing(const QString& feed)
{
    QStringList arguments {QStringLiteral("-d"), feed, paragraph().wavFile()};
    // The desktop's silent stream keeps the default feed's null sink
    // rendering promptly; into another feed the speech asks for that itself,
    // or the sink would render in blocks of two seconds and hold back the start.
    if (feed != QStringLiteral("mic_feed"))
        arguments.prepend(QStringLiteral("--latency-msec=50"));
    m_player.start(QStringLiteral("paplay"), arguments);
    // Waits for the player's process to start, not for its first sound, which may come later.
    m_player.waitForStarted(5000);
}

Speech::Playing::~Playing()
{
    // Cuts the speech off if it is still playing; a player that has already reached the end is not
    // affected.
    m_player.kill();
    m_player.waitForFinished(5000);
}

} // namespace zorvi::test
