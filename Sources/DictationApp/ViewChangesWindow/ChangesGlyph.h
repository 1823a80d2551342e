#pragma once

#include "Glyphs/StrokeGlyph.h"
#include "Kit/Theme/ColourRole.h"

#include <QWidget>

namespace zorvi::app {

// A line glyph of the window (warning, info) in a colour of the palette.
class ChangesGlyph final : public QWidget {
    Q_OBJECT

public:
    ChangesGlyph(StrokeGlyph glyph, ColourRole colour, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StrokeGlyph m_glyph;
    ColourRole m_colour;
};

} // namespace zorvi::app
