#pragma once

namespace zorvi::FFmpegProcessSettings {

// Sets what FFmpeg keeps for the whole process, once, before the encoder or the
// decoder first uses it: a cap on single allocations, and its own log lines
// for errors only. Any thread may call it; every call returns once it is set.
void apply();

} // namespace zorvi::FFmpegProcessSettings
