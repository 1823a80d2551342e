/*
 * Pins down the type scale: the size, weight and line height of each text style in English and
 * Arabic, and what follows from them. The tests move from the plain numbers in a TextSpec, through
 * the line spacing computed from them, to the QFont that is really resolved and the widths it
 * gives. Those that need real glyphs or faces register the bundled fonts first, since otherwise Qt
 * would fall back to another family.
 */
#include "Kit/Text/FontLoader.h"
#include "Kit/Text/TextBlock.h"
#include "Kit/Text/TextFace.h"
#include "Kit/Text/Typography.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

// One row of the expected scale. The weight is shared by both languages, while size and line
// height may differ.
struct TypographyCase {
    TextStyle style;
    FontWeight weight;
    double sizeEnglish;
    double sizeArabic;
    double lineEnglish;
    double lineArabic;
};

TEST(TypographyTests, EveryStyleHasItsSizeWeightAndLineHeightPerLanguage)
{
    const TypographyCase cases[] = {
        {TextStyle::largeTitle, FontWeight::semibold, 28, 29, 36, 40},
        {TextStyle::largeBody, FontWeight::regular, 22, 23, 33, 40},
        {TextStyle::largeBodyLoose, FontWeight::regular, 22, 23, 37, 39},
        {TextStyle::windowTitle, FontWeight::semibold, 22, 23, 28, 32},
        {TextStyle::sheetTitle, FontWeight::semibold, 17, 18.5, 22, 28},
        {TextStyle::sectionTitle, FontWeight::semibold, 15, 16.5, 22, 26},
        {TextStyle::body, FontWeight::regular, 14, 15.5, 21, 26},
        {TextStyle::navItem, FontWeight::regular, 13.5, 14.5, 18, 22},
        {TextStyle::navItemSelected, FontWeight::semibold, 13.5, 14.5, 18, 22},
        {TextStyle::bodySmall, FontWeight::regular, 13.5, 15, 20, 24},
        {TextStyle::label, FontWeight::semibold, 13, 14.5, 18, 22},
        {TextStyle::caption, FontWeight::regular, 12.5, 14, 18, 22},
        {TextStyle::chip, FontWeight::medium, 12, 13.5, 16, 20},
        {TextStyle::button, FontWeight::semibold, 13.5, 15, 18, 22},
        {TextStyle::titleFixed, FontWeight::semibold, 22, 22, 28, 28},
        {TextStyle::pageTitle, FontWeight::semibold, 26, 28, 32.5, 35},
        {TextStyle::panelTitle, FontWeight::semibold, 21, 23, 27, 30},
        {TextStyle::bannerTitle, FontWeight::semibold, 15, 16, 21, 22.4},
        {TextStyle::footnote, FontWeight::regular, 11.5, 12.5, 16, 18},
    };
    // Stops the test when a style is added without a row here, so no style goes unchecked. It
    // compares counts only, so a duplicated row could hide a missing one.
    ASSERT_EQ(std::size(cases), static_cast<std::size_t>(textStyleCount));
    for (const auto& item : cases) {
        const auto english = Typography::spec(item.style, Lang::en);
        const auto arabic = Typography::spec(item.style, Lang::ar);
        // Printed on failure as the style's enum number, which identifies the row.
        const auto name = static_cast<int>(item.style);
        EXPECT_EQ(english, (TextSpec {item.sizeEnglish, item.weight, item.lineEnglish})) << name;
        EXPECT_EQ(arabic, (TextSpec {item.sizeArabic, item.weight, item.lineArabic})) << name;
        // Arabic is never smaller, and at most 2 larger.
        EXPECT_GE(arabic.size, english.size) << name;
        // The limit is reached by pageTitle, 26 to 28, and panelTitle, 21 to 23; a larger Arabic
        // size for either would fail here.
        EXPECT_LE(arabic.size - english.size, 2.0) << name;
    }
}

// The natural height is 1.25 times the size. An English caption is 12.5, so 15.625 natural, and
// its line of 18 leaves 2.375; an English page title is 26, so 32.5 natural, and leaves nothing.
// For size 20 with a line of 18 the difference would be -7, which is held at zero.
TEST(TypographyTests, LineSpacingIsTheLineHeightBeyondTheNaturalOneNeverBelowZero)
{
    EXPECT_DOUBLE_EQ(Typography::spec(TextStyle::caption, Lang::en).lineSpacing(), 2.375);
    EXPECT_DOUBLE_EQ(Typography::spec(TextStyle::pageTitle, Lang::en).lineSpacing(), 0.0);
    EXPECT_DOUBLE_EQ(Typography::spec(TextStyle::button, Lang::ar).lineSpacing(), 3.25);
    // The expected value is written as a subtraction so that it carries the same floating-point
    // rounding as the computed one.
    EXPECT_DOUBLE_EQ(Typography::spec(TextStyle::bannerTitle, Lang::ar).lineSpacing(), 22.4 - 20.0);
    // A line height below the natural one adds nothing.
    EXPECT_DOUBLE_EQ((TextSpec {.size = 20, .weight = FontWeight::regular, .line = 18}).lineSpacing(), 0.0);
    // A fixed face has no line spacing.
    EXPECT_DOUBLE_EQ(TextFace::fixed(14, 15.5, FontWeight::semibold).spec(Lang::ar).lineSpacing(), 0.0);
}

TEST(TypographyTests, FontsAreReadexProInPixelsWithTheStyleWeight)
{
    // Must come before the QFontInfo checks: a QFont keeps the family name it was asked for, while
    // QFontInfo reports the face Qt found, so only the latter reveals a fallback.
    FontLoader::registerBundledFonts(Diagnostics::silent());
    const QFont caption = Typography::font(TextStyle::caption, Lang::en);
    EXPECT_EQ(caption.family(), QStringLiteral("Readex Pro"));
    EXPECT_EQ(QFontInfo(caption).family(), QStringLiteral("Readex Pro"));
    // Pixels, never points: the size does not depend on the screen.
    EXPECT_EQ(caption.pointSizeF(), -1);
    // Half pixels are drawn at the next whole pixel, as Qt draws them anyway.
    EXPECT_EQ(caption.pixelSize(), 13);
    EXPECT_EQ(Typography::font(TextStyle::body, Lang::en).pixelSize(), 14);
    // The Arabic body size is 15.5, rounded up to 16 like the 12.5 caption above.
    EXPECT_EQ(Typography::font(TextStyle::body, Lang::ar).pixelSize(), 16);
    EXPECT_EQ(Typography::font(TextStyle::caption, Lang::en).weight(), QFont::Normal);
    EXPECT_EQ(Typography::font(TextStyle::chip, Lang::en).weight(), QFont::Medium);
    EXPECT_EQ(Typography::font(TextStyle::button, Lang::ar).weight(), QFont::DemiBold);
    // The style name shows that the real SemiBold face was matched, not a neighbouring weight.
    EXPECT_EQ(QFontInfo(Typography::font(TextStyle::button, Lang::ar)).styleName(), QStringLiteral("SemiBold"));
}

TEST(TypographyTests, TabularFiguresGiveEveryDigitTheSameWidth)
{
    FontLoader::registerBundledFonts(Diagnostics::silent());
    const QFont font = Typography::font(TextStyle::caption, Lang::en);
    // Text and font go through the same TextBlock path each time, so a difference between two
    // widths comes from the digits or the tabular flag alone.
    const auto width = [&](const char* text, bool tabular) {
        return TextBlock(QString::fromLatin1(text), font, {.tabularDigits = tabular}).naturalSize().width();
    };
    // Readex Pro's own digits differ in width.
    EXPECT_NE(width("1111", false), width("0000", false));
    EXPECT_EQ(width("1111", true), width("0000", true));
    // A grouping comma still counts as part of a figure. Both texts have four digits and one
    // comma, so a changing counter keeps its width.
    EXPECT_EQ(width("1,204", true), width("9,999", true));
    // A text that is not a figure alone is set as usual.
    EXPECT_EQ(width("12 words", true), width("12 words", false));
}

} // namespace
} // namespace zorvi::app
