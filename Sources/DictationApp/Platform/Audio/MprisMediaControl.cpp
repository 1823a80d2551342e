/*
 * Pauses the known players that report playing and later resumes them, asking each over the
 * session bus through MprisPlayers. No state is kept here: the bus names that pause() returns must
 * be handed back to resume().
 */
#include "Platform/Audio/MprisMediaControl.h"

#include "Platform/Audio/MprisPlayers.h"
#include "QtSupport/LocalText.h"

#include <algorithm>

namespace zorvi::app {

namespace {

QString busName(std::string_view name)
{
    return qtText(name);
}

bool hasStatus(std::string_view player, const char* status)
{
    // An absent or silent player gives an empty optional, which equals no string, so it matches
    // neither status.
    return MprisPlayers::playbackStatus(busName(player)) == QString(status);
}

} // namespace

bool MprisMediaControl::isPlaying()
{
    return std::any_of(
        std::begin(players), std::end(players), [](const auto& player) { return hasStatus(player.second, "Playing"); });
}

std::vector<std::string> MprisMediaControl::pause()
{
    std::vector<std::string> paused;
    for (const auto& [name, bus] : players) {
        // A player that did not answer Pause is not listed.
        if (hasStatus(bus, "Playing") && MprisPlayers::call(busName(bus), "Pause"))
            paused.emplace_back(bus);
    }
    return paused;
}

void MprisMediaControl::resume(const std::vector<std::string>& paused)
{
    for (const auto& [name, bus] : players) {
        if (std::find(paused.begin(), paused.end(), bus) != paused.end() && hasStatus(bus, "Paused"))
            MprisPlayers::call(busName(bus), "Play");
    }
}

} // namespace zorvi::app
