#pragma once

#include "M4ACodecPort.h"
#include "Ports/AudioEncoderPort.h"
#include "Support/Clock.h"
#include "Support/Diagnostics.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

namespace zorvi {

// The application's encoder of recordings for upload: 16 kHz mono 16-bit PCM to
// AAC in an M4A file, written through a temporary file in a private work folder.
// `codec` writes the file; `encodeAAC` blocks until it is written or the
// deadline passes, so it is called on a background queue, never on the main thread.
class AACAudioEncoder final : public AudioEncoderPort {
public:
    static constexpr int sampleRate = 16000;
    static constexpr int bitRate = 24000;

    // From 1: an error code of value 0 means no error, whatever its category.
    enum class EncodeError { setup = 1, writer, timedOut, noCodec };

    // How long one encode may take in all, from the recording's frame count.
    using Deadline = std::function<Seconds(std::int64_t frames)>;

    // 30 s plus 1 s per minute of audio.
    static Seconds deadline(std::int64_t frames);

    // Removes the ".m4a" files that an earlier run left in `directory`.
    AACAudioEncoder(std::filesystem::path directory, std::shared_ptr<M4ACodecPort> codec,
        Deadline deadline = &AACAudioEncoder::deadline, Diagnostics log = {}, NewId newId = uuidGenerator());

    // The M4A file's bytes; empty for input under 2 bytes and on any failure.
    Bytes encodeAAC(const Bytes& pcm16kMono) override;

private:
    std::error_code encodeFile(const Bytes& pcm16kMono, const std::filesystem::path& file,
        std::chrono::steady_clock::time_point deadline) const;

    std::filesystem::path m_directory;
    std::shared_ptr<M4ACodecPort> m_codec;
    Deadline m_deadline;
    Diagnostics m_log;
    NewId m_newId;
};

std::error_code make_error_code(AACAudioEncoder::EncodeError error);

} // namespace zorvi

template <> struct std::is_error_code_enum<zorvi::AACAudioEncoder::EncodeError> : std::true_type { };
