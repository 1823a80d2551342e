#pragma once

#include "Audio/MediaControlPort.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorvi::app {

// Asks the known music players on the session bus for their state and tells
// them to pause and play. Only a player that plays is paused, and only a
// player that is still paused is resumed: one the user restarted or stopped
// meanwhile is left alone.
class MprisMediaControl final : public MediaControlPort {
public:
    // Display name and MPRIS bus name of each player, in the order they are asked.
    static constexpr std::pair<std::string_view, std::string_view> players[] {
        {"Rhythmbox", "org.mpris.MediaPlayer2.rhythmbox"},
        {"Spotify", "org.mpris.MediaPlayer2.spotify"},
    };

    bool isPlaying() override;
    // The bus names of the players it paused, in the order above.
    std::vector<std::string> pause() override;
    void resume(const std::vector<std::string>& paused) override;
};

} // namespace zorvi::app
