#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zorvi::app {

// One stream playing into a sink (a sink input), with the client it belongs to.
struct PulsePlayback {
    std::uint32_t index {0};
    bool corked {false};
    // "application.process.binary", "application.id" and "application.name"; empty when absent.
    std::string binary;
    std::string applicationId;
    std::string applicationName;
    std::optional<long> processId {};

    bool operator==(const PulsePlayback&) const = default;
};

} // namespace zorvi::app
