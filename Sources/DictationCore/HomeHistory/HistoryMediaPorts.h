#pragma once

#include "HomeHistory/TranscriptForms.h"
#include "Support/Bytes.h"

#include <functional>
#include <optional>
#include <string>

namespace zorvi {

// The clipboard of the desktop.
class TranscriptClipboardPort {
public:
    virtual ~TranscriptClipboardPort() = default;

    // Replaces what the clipboard holds by these forms of one text.
    virtual void write(const TranscriptForms& forms) = 0;
};

enum class SavedAudioKind { m4a, wav };

// A recording to be saved where the user says.
struct AudioSaveRequest {
    std::string proposedName {};
    SavedAudioKind kind {SavedAudioKind::m4a};
    Bytes data {};

    bool operator==(const AudioSaveRequest&) const = default;
};

enum class AudioSaveOutcome {
    saved,
    // The place the user chose could not be written.
    failed,
    cancelled,
};

// A save dialog: asks the user where, then writes the data there whole or not at all.
class AudioSavePort {
public:
    virtual ~AudioSavePort() = default;

    virtual void save(const AudioSaveRequest& request, std::function<void(AudioSaveOutcome)> completion) = 0;
};

// The audio conversions of the history page. May be called off the main thread.
class HistoryAudioCodecPort {
public:
    virtual ~HistoryAudioCodecPort() = default;

    // The recording's 16 kHz mono 16-bit PCM; none when it does not decode.
    virtual std::optional<Bytes> pcm16kMono(const Bytes& m4a) = 0;
    // AAC in an M4A container; empty when nothing could be encoded.
    virtual Bytes encodeM4A(const Bytes& pcm16kMono) = 0;
    // The PCM behind a WAV header.
    virtual Bytes wav(const Bytes& pcm16kMono) = 0;
};

} // namespace zorvi
