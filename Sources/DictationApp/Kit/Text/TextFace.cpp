/*
 * Pairs an English and an Arabic text spec, from a named style or from fixed sizes, and makes a
 * font from the one the language selects.
 */
#include "Kit/Text/TextFace.h"

#include "Kit/Text/Typography.h"

namespace zorvi::app {

TextFace TextFace::style(TextStyle style)
{
    return {.english = Typography::spec(style, Lang::en), .arabic = Typography::spec(style, Lang::ar)};
}

TextFace TextFace::style(TextStyle style, FontWeight weight)
{
    // Starts from the plain style, so that each language keeps its own size and line height and
    // only the weight changes.
    TextFace face = TextFace::style(style);
    face.english.weight = weight;
    face.arabic.weight = weight;
    return face;
}

TextFace TextFace::fixed(double englishSize, double arabicSize, FontWeight weight)
{
    return {.english = {.size = englishSize, .weight = weight, .line = 0},
        .arabic = {.size = arabicSize, .weight = weight, .line = 0}};
}

TextFace TextFace::fixed(double size, FontWeight weight)
{
    return fixed(size, size, weight);
}

QFont TextFace::font(Lang lang) const
{
    const TextSpec& text = spec(lang);
    return Typography::readexPro(text.size, text.weight);
}

} // namespace zorvi::app
