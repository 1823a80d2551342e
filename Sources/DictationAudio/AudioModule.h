#pragma once

#include "M4ACodecPort.h"

#include <cstddef>
#include <mutex>

namespace zorvi {

// The codec in a shared library beside the application library, opened the
// first time a recording is encoded or decoded: FFmpeg and the libraries it
// needs (most of a hundred) stay out of the process until then, and out of its
// start. A library that cannot be opened fails each call as a value, with the
// reason in the log, and is tried again on the next.
class AudioModule final : public M4ACodecPort {
public:
    static constexpr const char* fileName = "libzorvi-audio.so";

    // The library's entries, which pass only C types. `Write` returns 0 once
    // the file is written, an errno of the file system, or a negated EncodeError.
    static constexpr const char* writeName = "zorvi_audio_write_m4a";
    using Write = int (*)(const char* file, const unsigned char* pcm, std::size_t size, long long deadlineNanoseconds);
    // `Decode` hands the PCM to `deliver` and returns 1, or returns 0; its log
    // lines go to `log` with their DiagnosticLevel.
    static constexpr const char* decodeName = "zorvi_audio_decode_m4a";
    using Deliver = void (*)(void* context, const unsigned char* pcm, std::size_t size);
    using Log = void (*)(void* context, int level, const char* line);
    using Decode = int (*)(const unsigned char* m4a, std::size_t size, void* context, Deliver deliver, Log log);
    // A write's outcome as `Write` returns it, and back.
    static int writeStatus(const std::error_code& error);
    static std::error_code writeError(int status);

    // Opens `folder`/libzorvi-audio.so when first needed; says why it could not in `log`.
    AudioModule(std::filesystem::path folder, Diagnostics log);

    std::error_code writeM4A(const std::filesystem::path& file, std::span<const std::uint8_t> pcm16kMono,
        std::chrono::steady_clock::time_point deadline) override;
    std::optional<Bytes> pcm16kMono(const Bytes& m4a, const Diagnostics& log) override;

private:
    struct Entries {
        Write write;
        Decode decode;
    };
    std::optional<Entries> entries();

    std::filesystem::path m_library;
    Diagnostics m_log;
    std::mutex m_mutex;
    std::optional<Entries> m_entries;
};

} // namespace zorvi
