#pragma once

#include <QPainterPath>
#include <QRectF>

namespace zorvi {
class GlyphPath;
}

namespace zorvi::app {

// The line glyphs of the indicator, the View Changes window and a few pages,
// drawn on a 24 × 24 design grid (origin top-left, y down) and meant to be
// stroked (see StrokeGlyph).
class Glyph24 {
public:
    enum class Kind { check, xmark, envelope, clipboard, instruction, warning, info, external };

    explicit Glyph24(Kind kind)
        : m_kind(kind)
    { }

    Kind kind() const { return m_kind; }

    // The outline scaled by the smaller side of `rect` over 24 and moved to the
    // rectangle's top-left corner: a non-square rectangle gets the glyph in its
    // top-left square.
    QPainterPath path(const QRectF& rect) const;

    // The outline in design units.
    static GlyphPath outline(Kind kind);

private:
    Kind m_kind;
};

} // namespace zorvi::app
