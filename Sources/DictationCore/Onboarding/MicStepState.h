#pragma once

namespace zorvi {

// The verdict of the wizard's microphone check.
enum class MicStepState {
    listening, // waiting to hear the user
    heard, // a loud enough level was seen
    notHeard, // a long silence; not final
    unavailable, // no microphone can be metered
};

} // namespace zorvi
