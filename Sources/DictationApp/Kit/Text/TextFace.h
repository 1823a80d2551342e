#pragma once

#include "Interface/Lang.h"
#include "Kit/Text/TextSpec.h"
#include "Kit/Text/TextStyle.h"

#include <QFont>

namespace zorvi::app {

// The face of a text in each interface language: a text style, or a fixed
// size and weight (without line spacing unless a line height is given).
struct TextFace {
    TextSpec english;
    TextSpec arabic;

    static TextFace style(TextStyle style);
    static TextFace style(TextStyle style, FontWeight weight);
    static TextFace fixed(double englishSize, double arabicSize, FontWeight weight);
    // The same size in both languages.
    static TextFace fixed(double size, FontWeight weight);

    const TextSpec& spec(Lang lang) const { return lang == Lang::ar ? arabic : english; }
    QFont font(Lang lang) const;
    bool operator==(const TextFace&) const = default;
};

} // namespace zorvi::app
