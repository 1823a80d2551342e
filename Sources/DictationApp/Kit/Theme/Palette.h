#pragma once

#include "Platform/Session/Appearance.h"

#include <QColor>
#include <array>

namespace zorvi::app {

// The named colours of the windows, with one fixed light and one fixed dark
// instance. Views take their colours from the palette of their window tree
// (`ThemeContext`), never from colour values of their own. Every colour is
// sRGB; fields keep the order of the design table.
struct Palette {
    QColor window;
    QColor sidebar;
    QColor surface;
    QColor sidebarSelected;
    QColor segmentThumb;
    QColor track;
    QColor fieldQuiet;
    QColor scrim;
    QColor divider;
    QColor control;
    QColor tagNeutral;
    QColor chartBar;
    QColor text;
    QColor textSecondary;
    QColor textMuted;
    QColor placeholder;
    QColor accent;
    QColor accentHover;
    QColor accentPressed;
    QColor accentSoft;
    QColor accentInk;
    QColor accentEdge;
    QColor focusRing;
    QColor accentBorder;
    QColor success;
    QColor successSoft;
    QColor successInk;
    QColor warning;
    QColor warningDot;
    QColor warningSoft;
    QColor warningInk;
    QColor danger;
    QColor dangerSoft;
    QColor dangerInk;
    QColor toastBg;
    QColor toastText;
    QColor toastAction;
    QColor bannerBg;
    QColor bannerLine;
    QColor secondaryFill;
    // A heat scale from its weakest to its strongest step.
    std::array<QColor, 5> heat;
    QColor cardSelected;
    QColor chatBg;
    QColor chatBubble;
    QColor sampleBg;
    QColor linkedIn;
    QColor linkedInPressed;

    bool operator==(const Palette&) const = default;

    // Built once, on first use, and never changed.
    static const Palette& light();
    static const Palette& dark();
    static const Palette& of(Appearance appearance);
};

} // namespace zorvi::app
