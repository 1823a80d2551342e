#pragma once

#include <QByteArray>
#include <optional>
#include <pulse/sample.h>

namespace zorvi::app {

// One of our own bundled interface sounds, read from its WAV file into the
// sample format the sound server takes: integer PCM of 8, 16, 24 or 32 bits
// or 32-bit float, little-endian, any rate and channel count the server
// accepts. It reads the files we ship, nothing a user or another program gives.
struct BundledSound {
    pa_sample_spec spec {};
    // Whole frames only.
    QByteArray pcm;

    // None when the file is not such a WAV file, or holds no frame.
    static std::optional<BundledSound> fromWav(const QByteArray& file);
};

} // namespace zorvi::app
