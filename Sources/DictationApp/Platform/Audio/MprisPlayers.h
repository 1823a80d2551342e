#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zorvi::app {

// Media players on the session bus through their MPRIS interface
// ("org.mpris.MediaPlayer2.Player" at "/org/mpris/MediaPlayer2"). Every call
// is bounded; a player that is not on the bus is never started by asking.
namespace MprisPlayers {

inline constexpr auto busPrefix = "org.mpris.MediaPlayer2.";

// The bus names of the players on the bus now, in the bus's order.
QStringList running();
bool isRunning(const QString& busName);
// "Playing", "Paused" or "Stopped"; none when the player is absent or does not answer.
std::optional<QString> playbackStatus(const QString& busName);
// Calls a method of the player interface ("Play", "Pause", "PlayPause"); whether the player answered.
bool call(const QString& busName, const QString& method);

} // namespace MprisPlayers

} // namespace zorvi::app
