#pragma once

#include "KeyTap/KeyTapPort.h"
#include "Platform/KeyTap/TapThread.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace zorvi {

// Reads every keyboard and mouse of the machine from its input devices, under
// any session (X11, Wayland, console). Listen-only reads beside everyone else;
// active mode grabs each device and passes its events on through a relay
// device of its own (uinput), leaving out the keys the monitor swallows. A
// device that cannot get a relay is never grabbed.
class EvdevKeyTap final : public KeyTapPort {
public:
    explicit EvdevKeyTap(
        std::filesystem::path inputDirectory = "/dev/input", std::filesystem::path uinput = "/dev/uinput");
    ~EvdevKeyTap() override;
    EvdevKeyTap(const EvdevKeyTap&) = delete;
    EvdevKeyTap& operator=(const EvdevKeyTap&) = delete;

    bool start(TapMode mode, TapSink& sink) override;
    void stop() override;
    // Listen-only: some device with keys or buttons can be read. Active: and the relay can be created.
    bool permitted(TapMode mode) const override;
    std::optional<HeldInput> held() const override;
    bool behind() const override { return m_thread.behind(); }
    std::string_view name() const override { return "evdev"; }

private:
    struct Device;
    std::vector<std::unique_ptr<Device>> openDevices() const;
    void run(TapSink& sink, int wake);

    std::filesystem::path m_inputDirectory;
    std::filesystem::path m_uinput;
    // The tap thread's while it runs.
    std::vector<std::unique_ptr<Device>> m_devices {};
    TapThread m_thread;
};

} // namespace zorvi
