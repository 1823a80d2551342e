#pragma once

#include "AACAudioEncoder.h"
#include "Support/Bytes.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

namespace zorvi {

// Writes 16-bit little-endian PCM as AAC (24 kbit/s) in an M4A file, with the
// movie header first so that a reader can start before the end.
namespace M4AFileWriter {

// The PCM's layout, kept in the file: recordings are 16 kHz mono, other
// layouts are for reading tests.
struct PcmFormat {
    int sampleRate {AACAudioEncoder::sampleRate};
    int channels {1};
    bool operator==(const PcmFormat&) const = default;
};

// Stops with `EncodeError::timedOut` once `deadline` has passed, also inside a
// file operation that FFmpeg can interrupt. Failures of the file system carry
// their errno; other failures are `EncodeError::setup` before writing starts and
// `EncodeError::writer` after. A partial last frame of samples is ignored.
std::error_code write(const std::filesystem::path& file, std::span<const std::uint8_t> pcm,
    std::chrono::steady_clock::time_point deadline, PcmFormat format = {});

} // namespace M4AFileWriter

} // namespace zorvi
