/*
 * Builds the light and the dark set of colours that the windows are drawn with. Each set has its
 * own function, which turns hexadecimal values into colours through `paletteColour`, and is kept
 * in a function-local static. `of` picks one of the two by appearance and returns it by reference.
 * The reference stays valid while the process runs, but it does not follow a switch of appearance:
 * whoever paints after a switch has to call `of` again.
 */
#include "Kit/Theme/Palette.h"

namespace zorvi::app {

namespace {

// `rgb` holds red, green and blue in its lower 24 bits, one byte each: 0xC73E1D becomes red 199,
// green 62 and blue 29. `opacity` runs from 0 to 1, and a colour is opaque unless told otherwise.
QColor paletteColour(unsigned rgb, double opacity = 1.0)
{
    QColor colour(
        static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF));
    // A translucent colour takes on the ground it is painted over: the light `track`, black at
    // 0.055, turns a white ground into a grey of 255 × 0.945, about 241.
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

// The initialisers must name the fields in the order `Palette` declares them. A field left out
// still compiles and becomes an invalid `QColor`, so a new field needs its value here and in the
// dark function.
Palette makeLightPalette()
{
    // Several fields share a value here and part in the dark palette: `window` and `surface` are
    // both white, but 0x1C1A18 and 0x2A2725 there. A view that takes the wrong one of them looks
    // right until the appearance is dark.
    return Palette {
        .window = paletteColour(0xFFFFFF),
        .sidebar = paletteColour(0xF7F5F3),
        .surface = paletteColour(0xFFFFFF),
        .sidebarSelected = paletteColour(0xFFFFFF),
        .segmentThumb = paletteColour(0xFFFFFF),
        .track = paletteColour(0x000000, 0.055),
        .fieldQuiet = paletteColour(0x000000, 0.045),
        .scrim = paletteColour(0x1A1714, 0.16),
        .divider = paletteColour(0xECE8E4),
        .control = paletteColour(0xDCD6D0),
        .tagNeutral = paletteColour(0xF1EEEB),
        .chartBar = paletteColour(0xECE6E1),
        .text = paletteColour(0x1A1714),
        .textSecondary = paletteColour(0x3D3833),
        .textMuted = paletteColour(0x6E6862),
        .placeholder = paletteColour(0x8C857E),
        .accent = paletteColour(0xC73E1D),
        .accentHover = paletteColour(0xB23417),
        .accentPressed = paletteColour(0x9C2C12),
        .accentSoft = paletteColour(0xFCEAE4),
        .accentInk = paletteColour(0xA3300F),
        .accentEdge = paletteColour(0xE8A994),
        .focusRing = paletteColour(0xC73E1D, 0.22),
        .accentBorder = paletteColour(0xF4C7B9),
        .success = paletteColour(0x1B7F45),
        .successSoft = paletteColour(0xE3F4EA),
        .successInk = paletteColour(0x166B3A),
        .warning = paletteColour(0x9A5B00),
        .warningDot = paletteColour(0xD98A00),
        .warningSoft = paletteColour(0xFDF1DC),
        .warningInk = paletteColour(0x7A4700),
        .danger = paletteColour(0xC8352B),
        .dangerSoft = paletteColour(0xFCE8E6),
        .dangerInk = paletteColour(0xA82920),
        .toastBg = paletteColour(0x1A1714),
        .toastText = paletteColour(0xF3EFEB),
        .toastAction = paletteColour(0xFF9B7A),
        .bannerBg = paletteColour(0xFBF2EE),
        .bannerLine = paletteColour(0xF4DDD3),
        .secondaryFill = paletteColour(0xFFFFFF),
        .heat = {paletteColour(0xF1EEEB), paletteColour(0xF7D3C6), paletteColour(0xEEA48A), paletteColour(0xDD6F4C),
            paletteColour(0xC73E1D)},
        .cardSelected = paletteColour(0xFFFBF9),
        .chatBg = paletteColour(0xEFEAE5),
        .chatBubble = paletteColour(0xFFFFFF),
        .sampleBg = paletteColour(0xF1EEEB),
        .linkedIn = paletteColour(0x0A66C2),
        .linkedInPressed = paletteColour(0x004182),
    };
}

// Inks and soft fills trade places against light: `accentInk` is the pale 0xFF9B7A on the deep
// `accentSoft` 0x3A231B, where light puts 0xA3300F on 0xFCEAE4. `track` and `fieldQuiet` lighten
// their ground with translucent white instead of darkening it with black.
Palette makeDarkPalette()
{
    // `toastText`, `toastAction`, `linkedIn` and `linkedInPressed` have the same values as in
    // light, so what is drawn in them does not change with the appearance.
    return Palette {
        .window = paletteColour(0x1C1A18),
        .sidebar = paletteColour(0x242120),
        .surface = paletteColour(0x2A2725),
        .sidebarSelected = paletteColour(0x2A2725),
        .segmentThumb = paletteColour(0x57524D),
        .track = paletteColour(0xFFFFFF, 0.07),
        .fieldQuiet = paletteColour(0xFFFFFF, 0.06),
        .scrim = paletteColour(0x000000, 0.42),
        .divider = paletteColour(0x3A3633),
        .control = paletteColour(0x4A4541),
        .tagNeutral = paletteColour(0x34302D),
        .chartBar = paletteColour(0x3A3633),
        .text = paletteColour(0xF3EFEB),
        .textSecondary = paletteColour(0xCFC8C1),
        .textMuted = paletteColour(0xA39B93),
        .placeholder = paletteColour(0x8F877F),
        .accent = paletteColour(0xD2461F),
        .accentHover = paletteColour(0xDC5530),
        .accentPressed = paletteColour(0xB83A17),
        .accentSoft = paletteColour(0x3A231B),
        .accentInk = paletteColour(0xFF9B7A),
        .accentEdge = paletteColour(0x7A3A28),
        .focusRing = paletteColour(0xD2461F, 0.3),
        .accentBorder = paletteColour(0x5A2E20),
        .success = paletteColour(0x2FA866),
        .successSoft = paletteColour(0x1A3325),
        .successInk = paletteColour(0x7FD3A2),
        .warning = paletteColour(0xE6A23C),
        .warningDot = paletteColour(0xE6A23C),
        .warningSoft = paletteColour(0x3A2C14),
        .warningInk = paletteColour(0xF2C37A),
        .danger = paletteColour(0xD9483D),
        .dangerSoft = paletteColour(0x3D1F1C),
        .dangerInk = paletteColour(0xFF8A80),
        .toastBg = paletteColour(0x3A3633),
        .toastText = paletteColour(0xF3EFEB),
        .toastAction = paletteColour(0xFF9B7A),
        .bannerBg = paletteColour(0x2E2420),
        .bannerLine = paletteColour(0x4A3128),
        .secondaryFill = paletteColour(0x34302D),
        .heat = {paletteColour(0x2A2725), paletteColour(0x4A2A20), paletteColour(0x7A3A25), paletteColour(0xB24A28),
            paletteColour(0xE0572F)},
        .cardSelected = paletteColour(0x241D1A),
        .chatBg = paletteColour(0x121110),
        .chatBubble = paletteColour(0x2A2725),
        .sampleBg = paletteColour(0x242120),
        .linkedIn = paletteColour(0x0A66C2),
        .linkedInPressed = paletteColour(0x004182),
    };
}

} // namespace

const Palette& Palette::light()
{
    // C++ runs this initialiser once, even when several threads make the first call together.
    static const Palette palette = makeLightPalette();
    return palette;
}

const Palette& Palette::dark()
{
    static const Palette palette = makeDarkPalette();
    return palette;
}

const Palette& Palette::of(Appearance appearance)
{
    return appearance == Appearance::dark ? dark() : light();
}

} // namespace zorvi::app
