#pragma once

#include <memory>

namespace zorvi {
class Defaults;
class MediaControlPort;
} // namespace zorvi

namespace zorvi::app {

class PulseAudioOutput;

// Chooses, once at launch, how media players are paused while dictating.
namespace DesktopMediaControl {

// With the preference "sound.pauseMethod" set to "mpris", the known players are asked by name
// over MPRIS; otherwise the media key is pressed as the applications playing on the sound server
// suggest. The value earlier versions stored for the same choice, "applescript", is rewritten
// as "mpris".
std::shared_ptr<MediaControlPort> make(std::shared_ptr<PulseAudioOutput> output, Defaults& defaults);

// The play/pause media key: PlayPause on the player that plays now, else on the player this key
// paused last. Nothing when neither is on the bus.
void postPlayPause();

} // namespace DesktopMediaControl

} // namespace zorvi::app
