#pragma once

#include "Audio/AudioOutputPort.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvi::app {

class PulseConnection;
struct PulsePlayback;

// The sound server's default sink as the output muting silences and restores
// it: sinks always have a mute switch, and volumes are converted between the
// linear 0…1 that the records keep and the server's cubic scale.
class PulseAudioOutput final : public AudioOutputPort {
public:
    explicit PulseAudioOutput(std::shared_ptr<PulseConnection> connection);

    // Whether a stream of another process plays (is not corked) now.
    bool isPlaybackActive() override;
    std::vector<CurrentOutput> currentOutputs() override;
    std::vector<SilencedOutput> silence(const std::vector<SilencedOutput>& outputs) override;
    std::vector<SilencedOutput> restore(const std::vector<SilencedOutput>& outputs) override;

    // The identifiers of the other applications that play now (see `identifier`); none when the
    // server cannot be asked.
    std::optional<std::vector<std::string>> otherOutputAppIds();
    // Called on the main thread whenever a sink comes or goes.
    void onDevicesChanged(std::function<void()> changed);

    // How a playing stream's application is known to the media-key rules: the application id
    // its client states, else the identifier of a known program, else the program's name.
    static std::string identifier(const PulsePlayback& playback);

private:
    std::vector<PulsePlayback> otherPlaybacks();

    std::shared_ptr<PulseConnection> m_connection;
};

} // namespace zorvi::app
