#pragma once

namespace zorvi {

// What a click on the character asks the engine to do.
enum class IndicatorClickAction {
    startHandsFree,
    cancel,
    // Stop a dictation the user holds by the shortcut.
    stop,
    // Stop a hands-free dictation and send it.
    stopAndSend,
};

} // namespace zorvi
