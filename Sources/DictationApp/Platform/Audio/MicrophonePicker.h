#pragma once

#include "Audio/MicDevice.h"
#include "Platform/Audio/PulseDevice.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvi::app {

class PulseConnection;

// The sound server's sources as microphones. The server is listed once and
// listed again only after it told of a source coming or going, of a new
// default or of its own loss (or when the last listing found nothing), so that
// a dictation's start finds its microphone without asking the server. A
// source's own changes (its volume, its state) are not followed: a format read
// a moment late still records, the server converting. Monitors of sinks and
// sources that are not sound hardware count as virtual; a built-in microphone
// is unusable while the laptop lid is closed. Main thread only.
class MicrophonePicker {
public:
    static constexpr const char* lidFolder = "/proc/acpi/button/lid";

    explicit MicrophonePicker(std::shared_ptr<PulseConnection> connection, std::filesystem::path lids = lidFolder);

    // In the server's order.
    std::vector<MicDevice> devices();
    // The source with this unique id (its name), as last listed.
    std::optional<PulseDevice> source(const std::string& uid);
    // Called on the main thread whenever a source comes, goes, or the default source changes.
    void observeDevices(std::function<void()> changed);
    bool lidClosed() const { return lidClosed(m_lids); }
    // Whether the server offers anything to record from; false when it cannot be reached.
    bool hasMicrophone();
    // Whether the sound server answers at all: without it there is nothing to
    // record from, whatever the user allowed.
    bool serverReachable();
    // How often the server was listed, for observers.
    int microphoneQuestions() const { return m_microphoneQuestions; }

    // Any source but a sink's monitor, which only echoes what is played.
    static bool hasMicrophone(const std::vector<PulseDevice>& sources);

    // Whether any lid under `folder` ("<lid>/state" holding "state: closed") is closed; absent means open.
    static bool lidClosed(const std::filesystem::path& folder);
    static MicDevice deviceOf(const PulseDevice& source, const std::string& defaultSource);

private:
    struct Listing {
        std::vector<PulseDevice> sources;
        std::string defaultSource;
    };
    const Listing& listing();

    std::shared_ptr<PulseConnection> m_connection;
    std::filesystem::path m_lids;
    // Set by the server's events (on the main thread), cleared by the next listing.
    std::shared_ptr<bool> m_sourcesChanged {std::make_shared<bool>(true)};
    Listing m_listing {};
    int m_microphoneQuestions {0};
};

} // namespace zorvi::app
