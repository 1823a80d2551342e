/*
 * Builds the media control that the stored preference selects, and carries out the play/pause key
 * by calling players over MPRIS. The key-based control reaches the sound server, the session bus
 * and postPlayPause() only through the functions handed to it.
 */
#include "Platform/Audio/DesktopMediaControl.h"

#include "Audio/MediaKeyControl.h"
#include "Platform/Audio/MprisMediaControl.h"
#include "Platform/Audio/MprisPlayers.h"
#include "Platform/Audio/PulseAudioOutput.h"
#include "Support/Defaults.h"

#include <QDBusConnection>

namespace zorvi::app::DesktopMediaControl {

namespace {

// The player the key paused, which the next press resumes; main thread only.
QString& lastPaused()
{
    static QString player;
    return player;
}

} // namespace

std::shared_ptr<MediaControlPort> make(std::shared_ptr<PulseAudioOutput> output, Defaults& defaults)
{
    // Rewritten before the next check, so the old value already selects MPRIS in this same launch.
    if (defaults.string("sound.pauseMethod") == "applescript")
        defaults.set("sound.pauseMethod", std::string("mpris"));
    if (defaults.string("sound.pauseMethod") == "mpris")
        return std::make_shared<MprisMediaControl>();
    return std::make_shared<MediaKeyControl>([output] { return output->otherOutputAppIds(); },
        [] { return QDBusConnection::sessionBus().isConnected(); }, [] { postPlayPause(); });
}

void postPlayPause()
{
    for (const QString& player : MprisPlayers::running()) {
        if (MprisPlayers::playbackStatus(player) == QString("Playing")) {
            // Remembered only when the call succeeded. Either way the search ends here, so one
            // press reaches one playing player at most.
            if (MprisPlayers::call(player, "PlayPause"))
                lastPaused() = player;
            return;
        }
    }
    if (!lastPaused().isEmpty() && MprisPlayers::isRunning(lastPaused()))
        MprisPlayers::call(lastPaused(), "PlayPause");
}

} // namespace zorvi::app::DesktopMediaControl
