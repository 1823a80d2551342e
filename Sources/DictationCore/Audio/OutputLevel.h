#pragma once

#include <string>
#include <variant>

namespace zorvi {

// Whether an output device has a mute switch that can be set.
enum class MuteSwitch { settable, absent };

// How loud an output device plays now.
struct OutputLevel {
    struct Audible {
        MuteSwitch muteSwitch {MuteSwitch::settable};
        // 0…1
        double volume {1.0};
        bool operator==(const Audible&) const = default;
    };
    struct Muted {
        bool operator==(const Muted&) const = default;
    };

    std::variant<Audible, Muted> value;

    static OutputLevel audible(MuteSwitch muteSwitch, double volume) { return {Audible {muteSwitch, volume}}; }
    static OutputLevel muted() { return {Muted {}}; }

    bool operator==(const OutputLevel&) const = default;
};

// An output device that could be silenced, with its state.
struct CurrentOutput {
    std::string id;
    OutputLevel level;

    bool operator==(const CurrentOutput&) const = default;
};

} // namespace zorvi
