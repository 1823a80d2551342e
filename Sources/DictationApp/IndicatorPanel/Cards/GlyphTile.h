#pragma once

#include "IndicatorPanel/Cards/CardIcon.h"

#include <QWidget>

namespace zorvi::app {

// A card's icon: a rounded tile in the icon's background with its glyph
// stroked in the middle. Clicks pass through to the card.
class GlyphTile final : public QWidget {
public:
    struct Shape {
        int side;
        double radius;
        double glyphSide;
        double lineWidth;
    };

    GlyphTile(CardIcon icon, Shape shape, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CardIcon m_icon;
    Shape m_shape;
};

} // namespace zorvi::app
