/*
 * Writes, reads and plays back WAV files of a single format. start loads the samples into memory
 * and queues deliverNext, which hands out one chunk and queues itself again until the samples run
 * out or stop clears the capturing flag. The timers are tied to m_context, so destroying the
 * object drops queued calls that would still use it.
 */
#include "EndToEndSupport/WavFileAudio.h"

#include <QFile>
#include <QTimer>
#include <stdexcept>

namespace zorvi::test {

namespace {

constexpr std::size_t chunkBytes {3200};

// Works from the highest byte down: the bytes 80 3E 00 00 give 0x3E80, which is 16000. The caller
// checks that four bytes are there.
std::uint32_t little32(const QByteArray& bytes, qsizetype at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes.at(at + i));
    return value;
}

std::uint16_t little16(const QByteArray& bytes, qsizetype at)
{
    // The casts to unsigned keep a byte of 0x80 or more from being sign-extended into the other
    // half.
    return static_cast<std::uint16_t>(
        static_cast<std::uint8_t>(bytes.at(at)) | (static_cast<std::uint8_t>(bytes.at(at + 1)) << 8));
}

void append32(QByteArray& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

void append16(QByteArray& bytes, std::uint16_t value)
{
    bytes.append(static_cast<char>(value & 0xff));
    bytes.append(static_cast<char>(value >> 8));
}

} // namespace

WavFileAudio::WavFileAudio(QString path, std::function<void(Bytes)> onChunk)
    : m_path(std::move(path))
    , m_onChunk(std::move(onChunk))
    , m_context(std::make_unique<QObject>())
{ }

WavFileAudio::~WavFileAudio() = default;

Bytes WavFileAudio::readPcm(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open " + path.toStdString());
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        throw std::runtime_error("not a WAV file");
    bool formatOk = false;
    // Walks the chunks behind the 12-byte RIFF header; the eight bytes of id and size must fit
    // before they are read.
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = little32(bytes, at + 4);
        const qsizetype body = at + 8;
        // A chunk that claims more bytes than the file has ends the walk, and the read fails with
        // "no audio data".
        if (body + size > bytes.size())
            break;
        if (id == "fmt " && size >= 16) {
            formatOk = little16(bytes, body) == 1 && little16(bytes, body + 2) == 1
                && little32(bytes, body + 4) == 16000 && little16(bytes, body + 14) == 16;
        } else if (id == "data") {
            // The format chunk has to come before the data; otherwise formatOk is still false
            // here.
            if (!formatOk)
                throw std::runtime_error("not 16 kHz mono 16-bit PCM");
            return Bytes(bytes.begin() + body, bytes.begin() + body + size);
        }
        // Chunks are padded to an even length: a 5-byte body at 20 puts the next chunk at 26.
        at = body + size + (size % 2);
    }
    throw std::runtime_error("no audio data");
}

void WavFileAudio::writeWav(const QString& path, const Bytes& pcm)
{
    QByteArray bytes("RIFF");
    // The RIFF size leaves out its own first eight bytes: 4 for WAVE, 24 for the format chunk and
    // 8 for the data header make 36.
    append32(bytes, static_cast<std::uint32_t>(36 + pcm.size()));
    bytes.append("WAVEfmt ");
    append32(bytes, 16);
    append16(bytes, 1); // PCM
    append16(bytes, 1); // mono
    append32(bytes, 16000);
    append32(bytes, 32000);
    append16(bytes, 2);
    append16(bytes, 16);
    bytes.append("data");
    append32(bytes, static_cast<std::uint32_t>(pcm.size()));
    bytes.append(reinterpret_cast<const char*>(pcm.data()), static_cast<qsizetype>(pcm.size()));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

void WavFileAudio::start()
{
    // Reading comes first, so a bad file throws before capture is marked as running or a chunk is
    // queued.
    m_pcm = readPcm(m_path);
    m_next = 0;
    m_capturing = true;
    QTimer::singleShot(0, m_context.get(), [this] { deliverNext(); });
}

void WavFileAudio::deliverNext()
{
    if (!m_capturing || finishedPlaying())
        return;
    // The last chunk may be short: 4000 bytes arrive as 3200 and then 800.
    const std::size_t end = std::min(m_next + chunkBytes, m_pcm.size());
    Bytes chunk(m_pcm.begin() + static_cast<std::ptrdiff_t>(m_next), m_pcm.begin() + static_cast<std::ptrdiff_t>(end));
    // The position moves on before the callback, so finishedPlaying is already true while the last
    // chunk is being handled.
    m_next = end;
    m_onChunk(std::move(chunk));
    QTimer::singleShot(0, m_context.get(), [this] { deliverNext(); });
}

void WavFileAudio::stop(std::function<void()> done)
{
    m_capturing = false;
    // done runs from the event loop, after stop has returned; a delivery still queued finds the
    // flag cleared and hands out nothing.
    QTimer::singleShot(0, m_context.get(), [done = std::move(done)] {
        if (done)
            done();
    });
}

} // namespace zorvi::test
