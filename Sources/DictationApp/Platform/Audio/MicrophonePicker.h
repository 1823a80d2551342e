#pragma once

#include "Audio/MicDevice.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvi::app {

class PulseConnection;
struct PulseDevice;

// The sound server's sources as microphones: every call asks the server
// afresh, except whether there is a microphone at all, whose "yes" holds until
// the server tells of a source coming or going or of its own loss. Monitors of
// sinks and sources that are not sound hardware count as virtual; a built-in
// microphone is unusable while the laptop lid is closed. Main thread only.
class MicrophonePicker {
public:
    static constexpr const char* lidFolder = "/proc/acpi/button/lid";

    explicit MicrophonePicker(std::shared_ptr<PulseConnection> connection, std::filesystem::path lids = lidFolder);

    // In the server's order.
    std::vector<MicDevice> devices();
    // The server's index of the source with this unique id (its name).
    std::optional<std::uint32_t> deviceID(const std::string& uid);
    // Called on the main thread whenever a source comes, goes, or the default source changes.
    void observeDevices(std::function<void()> changed);
    bool lidClosed() const { return lidClosed(m_lids); }
    // Whether the server offers anything to record from; false when it cannot be reached.
    bool hasMicrophone();
    // How often `hasMicrophone` asked the server, for observers.
    int microphoneQuestions() const { return m_microphoneQuestions; }

    // Any source but a sink's monitor, which only echoes what is played.
    static bool hasMicrophone(const std::vector<PulseDevice>& sources);

    // Whether any lid under `folder` ("<lid>/state" holding "state: closed") is closed; absent means open.
    static bool lidClosed(const std::filesystem::path& folder);
    static MicDevice deviceOf(const PulseDevice& source, const std::string& defaultSource);

private:
    std::shared_ptr<PulseConnection> m_connection;
    std::filesystem::path m_lids;
    // Set by the server's events (on the main thread), cleared by the next question.
    std::shared_ptr<bool> m_sourcesChanged {std::make_shared<bool>(true)};
    bool m_hadMicrophone {false};
    bool m_listening {false};
    int m_microphoneQuestions {0};
};

} // namespace zorvi::app
