#pragma once

#include "Kit/Text/TextFace.h"

namespace zorvi::app::StepText {

// A fixed face whose lines lie `spacing` points further apart than the font's own.
inline TextFace spaced(double english, double arabic, FontWeight weight, double spacing)
{
    return {.english = {.size = english, .weight = weight, .line = 1.25 * english + spacing},
        .arabic = {.size = arabic, .weight = weight, .line = 1.25 * arabic + spacing}};
}

// The body texts of the steps: 12.5 points, 13.5 in Arabic.
inline TextFace body(FontWeight weight = FontWeight::regular, double spacing = 0)
{
    return spaced(12.5, 13.5, weight, spacing);
}

} // namespace zorvi::app::StepText
