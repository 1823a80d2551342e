#pragma once

#include "Kit/Theme/Palette.h"

#include <QColor>

namespace zorvi::app {

// A colour as a view asks for it: a named colour of the palette, which
// follows the appearance, or a fixed one that does not.
struct ColourRole {
    QColor Palette::*named {nullptr};
    QColor fixed {};

    static ColourRole of(QColor Palette::*named) { return {.named = named}; }
    static ColourRole always(QColor colour) { return {.named = nullptr, .fixed = colour}; }

    QColor resolve(const Palette& palette) const { return named != nullptr ? palette.*named : fixed; }
    bool operator==(const ColourRole&) const = default;
};

} // namespace zorvi::app
