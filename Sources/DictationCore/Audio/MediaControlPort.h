#pragma once

#include <string>
#include <vector>

namespace zorvi {

// Pausing and resuming the media players that play now.
class MediaControlPort {
public:
    virtual ~MediaControlPort() = default;
    // Whether a player this control can pause is playing.
    virtual bool isPlaying() = 0;
    // Pauses what plays; answers identifiers of what it paused.
    virtual std::vector<std::string> pause() = 0;
    // Resumes what pause() answered.
    virtual void resume(const std::vector<std::string>& paused) = 0;
};

} // namespace zorvi
