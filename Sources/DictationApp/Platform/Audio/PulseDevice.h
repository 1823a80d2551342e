#pragma once

#include <cstdint>
#include <string>

namespace zorvi::app {

// A source or sink of the sound server, copied out of its introspection record.
struct PulseDevice {
    std::uint32_t index {0};
    // The server's persistent name; our unique id of the device.
    std::string name;
    std::string description;
    // The properties "device.bus", "device.form_factor" and "device.class"; empty when absent.
    std::string bus;
    std::string formFactor;
    std::string deviceClass;
    // Set for the monitor source of a sink.
    bool isMonitor {false};
    // "s16le", "float32le", … as the server names the sample format.
    std::string sampleFormat;
    std::uint32_t rate {0};
    std::uint8_t channels {0};
    bool muted {false};
    // Linear volume 0…1 of the loudest channel.
    double volume {0};

    bool operator==(const PulseDevice&) const = default;
};

} // namespace zorvi::app
