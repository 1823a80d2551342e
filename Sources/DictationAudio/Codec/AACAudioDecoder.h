#pragma once

#include "Support/Bytes.h"
#include "Support/Diagnostics.h"

#include <optional>

namespace zorvi {

// Reads M4A data back to the recordings' PCM (16 kHz mono 16-bit little-endian).
// Synchronous and without shared state.
namespace AACAudioDecoder {

// The log of decode failures unless the caller passes its own.
const Diagnostics& sharedLog();

// The PCM of the first audio stream of M4A (MPEG-4) data holding AAC, converted
// from any rate and channel count; nothing for empty, damaged, truncated or
// non-audio input and for input that decodes to no samples.
std::optional<Bytes> pcm16kMono(const Bytes& m4a, const Diagnostics& log = sharedLog());

} // namespace AACAudioDecoder

} // namespace zorvi
