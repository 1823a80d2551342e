#pragma once

#include "Audio/MediaControlPort.h"

#include <functional>
#include <optional>

namespace zorvi {

// Pauses and resumes with the play/pause media key, pressed only when the
// playing applications show a known player or browser and no call.
class MediaKeyControl final : public MediaControlPort {
public:
    // The applications playing audio now; none when that cannot be known.
    using RunningOutput = std::function<std::optional<std::vector<std::string>>()>;

    MediaKeyControl(RunningOutput runningOutput, std::function<bool()> canPost, std::function<void()> postPlayPause);

    bool isPlaying() override;
    std::vector<std::string> pause() override;
    void resume(const std::vector<std::string>& paused) override;

private:
    RunningOutput m_runningOutput;
    std::function<bool()> m_canPost;
    std::function<void()> m_postPlayPause;
};

} // namespace zorvi
