#pragma once

#include "Kit/Drawing/Shadow.h"
#include "Kit/Theme/ColourRole.h"
#include "Kit/Theme/LogicalMargins.h"

#include <QWidget>
#include <optional>

namespace zorvi::app {

// A container that draws a rounded rectangle behind its content: a fill, an
// optional outline and an optional soft shadow. The shadow needs room: the
// box keeps a transparent margin of the shadow's reach around the shape, and
// its layout's content sits inside the shape's padding.
class RoundedBox : public QWidget {
    Q_OBJECT

public:
    RoundedBox(ColourRole fill, double corner, QWidget* parent = nullptr);

    void setFill(ColourRole fill);
    void setOutline(ColourRole colour, double width);
    void setShadow(std::optional<Shadow> shadow);
    // Space between the shape's edge and the content.
    void setPadding(LogicalMargins padding);
    // The transparent room kept around the shape for its shadow.
    QMargins shadowMargins() const;
    // The shape's rectangle in the box's coordinates.
    QRectF shapeRect() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyMargins();

    ColourRole m_fill;
    double m_corner;
    ColourRole m_outline {ColourRole::always(Qt::transparent)};
    double m_outlineWidth {0};
    std::optional<Shadow> m_shadow;
    LogicalMargins m_padding;
};

} // namespace zorvi::app
