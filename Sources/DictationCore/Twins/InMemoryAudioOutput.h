#pragma once

#include "Audio/AudioOutputPort.h"

#include <string>
#include <vector>

namespace zorvi {

// Output devices held in memory. A test plugs and unplugs them, plays audio,
// changes their mute switch or volume as a user would, and makes writes fail.
class InMemoryAudioOutput final : public AudioOutputPort {
public:
    struct Device {
        std::string id;
        MuteSwitch muteSwitch {MuteSwitch::settable};
        bool muted {false};
        double volume {1.0};
        bool present {true};
        // Mute and volume writes to this device fail.
        bool writesFail {false};
        bool operator==(const Device&) const = default;
    };

    // A volume at or below this counts as silent.
    static constexpr double silentVolume {0.001};

    bool isPlaybackActive() override { return m_playing; }
    std::vector<CurrentOutput> currentOutputs() override;
    std::vector<SilencedOutput> silence(const std::vector<SilencedOutput>& outputs) override;
    std::vector<SilencedOutput> restore(const std::vector<SilencedOutput>& outputs) override;

    void setPlaying(bool playing) { m_playing = playing; }
    void add(Device device) { m_devices.push_back(std::move(device)); }
    // The device with this id; it must have been added.
    Device& device(const std::string& id);
    int restoreCalls() const { return m_restoreCalls; }

private:
    Device* find(const std::string& id);

    bool m_playing {false};
    std::vector<Device> m_devices {};
    int m_restoreCalls {0};
};

} // namespace zorvi
