/*
 * Looks up each text style's size, weight and line height for a language in one constant table,
 * and builds the fonts that go with them. `font` takes its values from `spec` and hands them to
 * `readexPro`, which rounds the size to whole pixels and maps the weight with `qtWeight`. The
 * table is indexed by the enumeration's value, so a new style needs its row at the same place; two
 * static assertions stop the build otherwise.
 */
#include "Kit/Text/Typography.h"

#include <QtMath>
#include <algorithm>
#include <array>

namespace zorvi::app {

namespace {

struct TypographyRow {
    TextStyle style;
    FontWeight weight;
    double sizeEnglish;
    double sizeArabic;
    double lineEnglish;
    double lineArabic;
};

constexpr auto regular = FontWeight::regular;
constexpr auto medium = FontWeight::medium;
constexpr auto semibold = FontWeight::semibold;

// After the weight come the English size, the Arabic size, the English line height and the Arabic
// line height: `body` is 14 on a 21 line in English and 15.5 on 26 in Arabic.
constexpr auto typographyRows = std::to_array<TypographyRow>({
    {TextStyle::largeTitle, semibold, 28, 29, 36, 40},
    {TextStyle::largeBody, regular, 22, 23, 33, 40},
    {TextStyle::largeBodyLoose, regular, 22, 23, 37, 39},
    {TextStyle::windowTitle, semibold, 22, 23, 28, 32},
    {TextStyle::sheetTitle, semibold, 17, 18.5, 22, 28},
    {TextStyle::sectionTitle, semibold, 15, 16.5, 22, 26},
    {TextStyle::body, regular, 14, 15.5, 21, 26},
    {TextStyle::navItem, regular, 13.5, 14.5, 18, 22},
    {TextStyle::navItemSelected, semibold, 13.5, 14.5, 18, 22},
    {TextStyle::bodySmall, regular, 13.5, 15, 20, 24},
    {TextStyle::label, semibold, 13, 14.5, 18, 22},
    {TextStyle::caption, regular, 12.5, 14, 18, 22},
    {TextStyle::chip, medium, 12, 13.5, 16, 20},
    {TextStyle::button, semibold, 13.5, 15, 18, 22},
    {TextStyle::titleFixed, semibold, 22, 22, 28, 28},
    {TextStyle::pageTitle, semibold, 26, 28, 32.5, 35},
    {TextStyle::panelTitle, semibold, 21, 23, 27, 30},
    {TextStyle::bannerTitle, semibold, 15, 16, 21, 22.4},
    {TextStyle::footnote, regular, 11.5, 12.5, 16, 18},
});

static_assert(typographyRows.size() == textStyleCount);

// The size check alone would let two swapped rows through, and both styles would then get the
// other's values.
constexpr bool typographyRowsInOrder()
{
    for (std::size_t index = 0; index < typographyRows.size(); ++index) {
        if (static_cast<std::size_t>(typographyRows[index].style) != index)
            return false;
    }
    return true;
}
static_assert(typographyRowsInOrder(), "one row per style, in the enumeration's order");

} // namespace

double TextSpec::lineSpacing() const
{
    // English `body` gives 21 − 1.25 × 14 = 3.5; English `pageTitle` gives 32.5 − 1.25 × 26 = 0,
    // so its lines keep the font's own height.
    return std::max(0.0, line - 1.25 * size);
}

namespace Typography {

TextSpec spec(TextStyle style, Lang lang)
{
    const auto& row = typographyRows.at(static_cast<std::size_t>(style));
    if (lang == Lang::ar)
        return {.size = row.sizeArabic, .weight = row.weight, .line = row.lineArabic};
    return {.size = row.sizeEnglish, .weight = row.weight, .line = row.lineEnglish};
}

QFont::Weight qtWeight(FontWeight weight)
{
    switch (weight) {
    case FontWeight::regular:
        return QFont::Normal;
    case FontWeight::medium:
        return QFont::Medium;
    case FontWeight::semibold:
        return QFont::DemiBold;
    case FontWeight::bold:
        return QFont::Bold;
    }
    // A value the switch does not name is drawn as regular.
    return QFont::Normal;
}

QFont readexPro(double size, FontWeight weight)
{
    QFont font(QStringLiteral("Readex Pro"));
    // Qt draws FreeType fonts at whole pixel sizes whatever it is asked for
    // (12.5 is drawn at 13); asking in pixels keeps the result independent of
    // the screen's DPI.
    font.setPixelSize(std::max(1, qRound(size)));
    font.setWeight(qtWeight(weight));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont font(TextStyle style, Lang lang)
{
    // Only size and weight go into the font; the line height has to reach the layout separately,
    // as `lineSpacing`.
    const TextSpec text = spec(style, lang);
    return readexPro(text.size, text.weight);
}

} // namespace Typography

} // namespace zorvi::app
