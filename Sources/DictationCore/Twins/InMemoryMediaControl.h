/*
 * Scripts which players are playing and records what the caller pauses and resumes.
 */
#pragma once

#include "Audio/MediaControlPort.h"

#include <utility>

namespace zorvi {

// A media control that pauses the players a test says are playing.
class InMemoryMediaControl final : public MediaControlPort {
public:
    bool isPlaying() override { return !m_playing.empty(); }
    std::vector<std::string> pause() override
    {
        ++m_pauses;
        // Empties the list as it returns it, so a second pause answers no players but is still
        // counted.
        return std::exchange(m_playing, {});
    }
    // Only records the request: `isPlaying` stays false after a pause until `setPlaying` names
    // players again.
    void resume(const std::vector<std::string>& paused) override { m_resumed.push_back(paused); }

    void setPlaying(std::vector<std::string> players) { m_playing = std::move(players); }
    int pauses() const { return m_pauses; }
    const std::vector<std::vector<std::string>>& resumed() const { return m_resumed; }

private:
    std::vector<std::string> m_playing {};
    int m_pauses {0};
    std::vector<std::vector<std::string>> m_resumed {};
};

} // namespace zorvi
