#pragma once

namespace zorvi::app {

// The named text styles of the windows; `Typography::spec` gives each its
// size, weight and line height per language.
enum class TextStyle {
    largeTitle,
    largeBody,
    // The Arabic writing sample of the writing page (always drawn in Arabic).
    largeBodyLoose,
    windowTitle,
    sheetTitle,
    sectionTitle,
    body,
    navItem,
    navItemSelected,
    bodySmall,
    label,
    caption,
    chip,
    button,
    titleFixed,
    pageTitle,
    panelTitle,
    bannerTitle,
    footnote,
};

inline constexpr int textStyleCount = 19;

} // namespace zorvi::app
