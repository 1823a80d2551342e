/*
 * Pins the theme colours to exact values, so an accidental edit to a shade fails with the name of
 * the colour and the appearance it belongs to. Expected values are written as a 24-bit number plus
 * an opacity, and one helper compares them with the real QColor for the named colours, the heat
 * scale and the pill. The remaining checks cover identity: an appearance has to lead to the same
 * shared Palette object as the direct accessor, and equality has to notice a single changed
 * colour.
 */
#include "Kit/Drawing/Pill.h"
#include "Kit/Theme/Palette.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace zorvi::app {
namespace {

// The colour is 0xRRGGBB with no alpha byte; opacity is kept apart as a fraction from 0 to 1,
// where 1 is fully opaque.
struct PaletteHex {
    unsigned rgb;
    double opacity;
};

// The field is a pointer to a member of Palette, so one row can read the same colour from both the
// light and the dark instance. A new named colour needs its own row here, as nothing finds missing
// ones.
struct PaletteRow {
    const char* name;
    QColor Palette::*field;
    PaletteHex light;
    PaletteHex dark;
};

void expectPaletteColour(const QColor& colour, PaletteHex expected, const std::string& where)
{
    // QColor::rgb() puts an alpha byte above the colour, so the mask drops it before comparing
    // with a 24-bit value.
    EXPECT_EQ(colour.rgb() & 0xFFFFFFu, expected.rgb) << where;
    // The tolerance is just over half a step of an 8-bit alpha (1/255 is about 0.0039). An opacity
    // of 0.045 stored in 8 bits becomes 11/255, about 0.0431, which is off by 0.0019 and still
    // passes.
    EXPECT_NEAR(colour.alphaF(), expected.opacity, 0.002) << where;
    // A default-constructed QColor is invalid yet reads as opaque black, so the two checks above
    // could accept an unset black entry. The spec also takes part in QColor's equality, so a
    // colour held as HSV would differ from its RGB twin.
    EXPECT_EQ(colour.spec(), QColor::Rgb) << where;
}

TEST(PaletteTests, EveryNamedColourHasItsLightAndDarkValue)
{
    const PaletteRow rows[] = {
        {"window", &Palette::window, {0xFFFFFF, 1.0}, {0x1C1A18, 1.0}},
        {"sidebar", &Palette::sidebar, {0xF7F5F3, 1.0}, {0x242120, 1.0}},
        {"surface", &Palette::surface, {0xFFFFFF, 1.0}, {0x2A2725, 1.0}},
        {"sidebarSelected", &Palette::sidebarSelected, {0xFFFFFF, 1.0}, {0x2A2725, 1.0}},
        {"segmentThumb", &Palette::segmentThumb, {0xFFFFFF, 1.0}, {0x57524D, 1.0}},
        {"track", &Palette::track, {0x000000, 0.055}, {0xFFFFFF, 0.07}},
        {"fieldQuiet", &Palette::fieldQuiet, {0x000000, 0.045}, {0xFFFFFF, 0.06}},
        {"scrim", &Palette::scrim, {0x1A1714, 0.16}, {0x000000, 0.42}},
        {"divider", &Palette::divider, {0xECE8E4, 1.0}, {0x3A3633, 1.0}},
        {"control", &Palette::control, {0xDCD6D0, 1.0}, {0x4A4541, 1.0}},
        {"tagNeutral", &Palette::tagNeutral, {0xF1EEEB, 1.0}, {0x34302D, 1.0}},
        {"chartBar", &Palette::chartBar, {0xECE6E1, 1.0}, {0x3A3633, 1.0}},
        {"text", &Palette::text, {0x1A1714, 1.0}, {0xF3EFEB, 1.0}},
        {"textSecondary", &Palette::textSecondary, {0x3D3833, 1.0}, {0xCFC8C1, 1.0}},
        {"textMuted", &Palette::textMuted, {0x6E6862, 1.0}, {0xA39B93, 1.0}},
        {"placeholder", &Palette::placeholder, {0x8C857E, 1.0}, {0x8F877F, 1.0}},
        {"accent", &Palette::accent, {0xC73E1D, 1.0}, {0xD2461F, 1.0}},
        {"accentHover", &Palette::accentHover, {0xB23417, 1.0}, {0xDC5530, 1.0}},
        {"accentPressed", &Palette::accentPressed, {0x9C2C12, 1.0}, {0xB83A17, 1.0}},
        {"accentSoft", &Palette::accentSoft, {0xFCEAE4, 1.0}, {0x3A231B, 1.0}},
        {"accentInk", &Palette::accentInk, {0xA3300F, 1.0}, {0xFF9B7A, 1.0}},
        {"accentEdge", &Palette::accentEdge, {0xE8A994, 1.0}, {0x7A3A28, 1.0}},
        {"focusRing", &Palette::focusRing, {0xC73E1D, 0.22}, {0xD2461F, 0.3}},
        {"accentBorder", &Palette::accentBorder, {0xF4C7B9, 1.0}, {0x5A2E20, 1.0}},
        {"success", &Palette::success, {0x1B7F45, 1.0}, {0x2FA866, 1.0}},
        {"successSoft", &Palette::successSoft, {0xE3F4EA, 1.0}, {0x1A3325, 1.0}},
        {"successInk", &Palette::successInk, {0x166B3A, 1.0}, {0x7FD3A2, 1.0}},
        {"warning", &Palette::warning, {0x9A5B00, 1.0}, {0xE6A23C, 1.0}},
        {"warningDot", &Palette::warningDot, {0xD98A00, 1.0}, {0xE6A23C, 1.0}},
        {"warningSoft", &Palette::warningSoft, {0xFDF1DC, 1.0}, {0x3A2C14, 1.0}},
        {"warningInk", &Palette::warningInk, {0x7A4700, 1.0}, {0xF2C37A, 1.0}},
        {"danger", &Palette::danger, {0xC8352B, 1.0}, {0xD9483D, 1.0}},
        {"dangerSoft", &Palette::dangerSoft, {0xFCE8E6, 1.0}, {0x3D1F1C, 1.0}},
        {"dangerInk", &Palette::dangerInk, {0xA82920, 1.0}, {0xFF8A80, 1.0}},
        {"toastBg", &Palette::toastBg, {0x1A1714, 1.0}, {0x3A3633, 1.0}},
        {"toastText", &Palette::toastText, {0xF3EFEB, 1.0}, {0xF3EFEB, 1.0}},
        {"toastAction", &Palette::toastAction, {0xFF9B7A, 1.0}, {0xFF9B7A, 1.0}},
        {"bannerBg", &Palette::bannerBg, {0xFBF2EE, 1.0}, {0x2E2420, 1.0}},
        {"bannerLine", &Palette::bannerLine, {0xF4DDD3, 1.0}, {0x4A3128, 1.0}},
        {"secondaryFill", &Palette::secondaryFill, {0xFFFFFF, 1.0}, {0x34302D, 1.0}},
        {"cardSelected", &Palette::cardSelected, {0xFFFBF9, 1.0}, {0x241D1A, 1.0}},
        {"chatBg", &Palette::chatBg, {0xEFEAE5, 1.0}, {0x121110, 1.0}},
        {"chatBubble", &Palette::chatBubble, {0xFFFFFF, 1.0}, {0x2A2725, 1.0}},
        {"sampleBg", &Palette::sampleBg, {0xF1EEEB, 1.0}, {0x242120, 1.0}},
        {"linkedIn", &Palette::linkedIn, {0x0A66C2, 1.0}, {0x0A66C2, 1.0}},
        {"linkedInPressed", &Palette::linkedInPressed, {0x004182, 1.0}, {0x004182, 1.0}},
    };
    for (const auto& row : rows) {
        // Member access binds tighter than the pointer-to-member operator, so row.field is read
        // first and then applied to the palette.
        expectPaletteColour(Palette::light().*row.field, row.light, std::string(row.name) + " light");
        expectPaletteColour(Palette::dark().*row.field, row.dark, std::string(row.name) + " dark");
    }
}

TEST(PaletteTests, HeatRunsFromWeakestToStrongest)
{
    const PaletteHex light[] = {{0xF1EEEB, 1}, {0xF7D3C6, 1}, {0xEEA48A, 1}, {0xDD6F4C, 1}, {0xC73E1D, 1}};
    const PaletteHex dark[] = {{0x2A2725, 1}, {0x4A2A20, 1}, {0x7A3A25, 1}, {0xB24A28, 1}, {0xE0572F, 1}};
    for (std::size_t step = 0; step < 5; ++step) {
        // The bounds-checked at() makes a heat scale with fewer than five steps throw instead of
        // reading past its end.
        expectPaletteColour(Palette::light().heat.at(step), light[step], "heat light " + std::to_string(step));
        expectPaletteColour(Palette::dark().heat.at(step), dark[step], "heat dark " + std::to_string(step));
    }
}

TEST(PaletteTests, AppearanceChoosesTheInstanceAndInstancesAreBuiltOnce)
{
    // Comparing addresses, not values, shows that the lookup returns the shared instance and not
    // an equal copy of it.
    EXPECT_EQ(&Palette::of(Appearance::light), &Palette::light());
    EXPECT_EQ(&Palette::of(Appearance::dark), &Palette::dark());
    EXPECT_FALSE(Palette::light() == Palette::dark());
    Palette copy = Palette::dark();
    EXPECT_EQ(copy, Palette::dark());
    // Changing the last heat step of the copy shows that equality reaches to the end of the array,
    // and that the shared dark palette is untouched by edits to a copy.
    copy.heat[4] = Qt::red;
    EXPECT_NE(copy, Palette::dark());
}

// These accessors take no appearance, so one value serves both themes. Text, label, muted and done
// carry the same values as text, textSecondary, textMuted and success in the dark table above, so
// a change there may be wanted here too.
TEST(PaletteTests, PillColoursAreFixedAndOpaque)
{
    expectPaletteColour(Pill::background(), {0x1A1714, 1}, "background");
    expectPaletteColour(Pill::text(), {0xF3EFEB, 1}, "text");
    expectPaletteColour(Pill::label(), {0xCFC8C1, 1}, "label");
    expectPaletteColour(Pill::muted(), {0xA39B93, 1}, "muted");
    expectPaletteColour(Pill::done(), {0x2FA866, 1}, "done");
    EXPECT_EQ(&Pill::done(), &Pill::done());
}

} // namespace
} // namespace zorvi::app
