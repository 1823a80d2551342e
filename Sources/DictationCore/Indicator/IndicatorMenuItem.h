#pragma once

namespace zorvi {

// The items of the indicator's right-click menu.
enum class IndicatorMenuItem {
    // The microphone submenu.
    microphone,
    separator,
    pasteLastTranscript,
    transcriptHistory,
    settings,
    hideForAnHour,
};

} // namespace zorvi
