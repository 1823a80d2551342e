#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace zorvi {

// What the history page's player is asked to do.
struct PlaybackStart {
    std::string rowId;
    double from {0};
    bool operator==(const PlaybackStart&) const = default;
};
struct PlaybackPause {
    std::string rowId;
    bool operator==(const PlaybackPause&) const = default;
};
using PlaybackCommand = std::variant<PlaybackStart, PlaybackPause>;

// Which row's audio is meant to play, and where each row's audio stood, in seconds.
struct HistoryPlayback {
    std::optional<std::string> playing {};
    std::map<std::string, double> positions {};
    std::map<std::string, double> durations {};

    // Pauses the playing row, or starts this one where it stopped.
    PlaybackCommand toggle(const std::string& rowId);
    // A duration of zero or less is not kept.
    void progress(const std::string& rowId, double position, double duration);
    void finished(const std::string& rowId);
    void stop() { playing.reset(); }
    double position(const std::string& rowId) const;
    // Position over duration, clamped to 0–1; 0 without a known duration.
    double fraction(const std::string& rowId) const;

    bool operator==(const HistoryPlayback&) const = default;
};

} // namespace zorvi
