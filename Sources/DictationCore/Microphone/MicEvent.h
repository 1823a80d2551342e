#pragma once

#include <string>
#include <vector>

namespace zorvi {

struct MicDevice;

// A microphone name that appeared in or left the device list.
struct MicEvent {
    enum class Kind { connected, disconnected };

    Kind kind;
    std::string name;

    // Every disconnection, in old-list order, then every connection, in new-list
    // order; each name once.
    static std::vector<MicEvent> diff(const std::vector<MicDevice>& old, const std::vector<MicDevice>& now);

    bool operator==(const MicEvent&) const = default;
};

} // namespace zorvi
