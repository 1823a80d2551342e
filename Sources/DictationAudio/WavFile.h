#pragma once

#include "Support/Bytes.h"

namespace zorvi::WavFile {

// A 44-byte RIFF/WAVE header for the recordings' PCM (16 kHz mono 16-bit
// little-endian) followed by the PCM unchanged.
Bytes fromPcm16kMono(const Bytes& pcm16kMono);

} // namespace zorvi::WavFile
