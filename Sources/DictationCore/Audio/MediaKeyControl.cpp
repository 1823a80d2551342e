/*
 * Turns a single toggle key into pause and resume by putting a fresh reading of the running output
 * to MediaKeyRules each time. What pause() answers must come back to resume(), which needs it to
 * tell whether that player is playing again.
 */
#include "Audio/MediaKeyControl.h"

#include "Audio/MediaKeyRules.h"

#include <utility>

namespace zorvi {

MediaKeyControl::MediaKeyControl(
    RunningOutput runningOutput, std::function<bool()> canPost, std::function<void()> postPlayPause)
    : m_runningOutput(std::move(runningOutput))
    , m_canPost(std::move(canPost))
    , m_postPlayPause(std::move(postPlayPause))
{ }

bool MediaKeyControl::isPlaying()
{
    return MediaKeyRules::playerToPause(m_runningOutput()).has_value();
}

std::vector<std::string> MediaKeyControl::pause()
{
    // Asked first, so that nothing is reported as paused when no key can be pressed.
    if (!m_canPost())
        return {};
    auto player = MediaKeyRules::playerToPause(m_runningOutput());
    if (!player)
        return {};
    m_postPlayPause();
    return {std::move(*player)};
}

void MediaKeyControl::resume(const std::vector<std::string>& paused)
{
    if (paused.empty())
        return;
    if (m_canPost() && MediaKeyRules::shouldResume(paused.front(), m_runningOutput()))
        m_postPlayPause();
}

} // namespace zorvi
