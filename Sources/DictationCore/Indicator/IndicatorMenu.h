#pragma once

#include "Indicator/IndicatorMenuItem.h"

#include <array>

namespace zorvi::IndicatorMenu {

// The indicator's right-click menu, in order.
inline constexpr std::array<IndicatorMenuItem, 7> items {
    IndicatorMenuItem::microphone,
    IndicatorMenuItem::separator,
    IndicatorMenuItem::pasteLastTranscript,
    IndicatorMenuItem::transcriptHistory,
    IndicatorMenuItem::separator,
    IndicatorMenuItem::settings,
    IndicatorMenuItem::hideForAnHour,
};

} // namespace zorvi::IndicatorMenu
