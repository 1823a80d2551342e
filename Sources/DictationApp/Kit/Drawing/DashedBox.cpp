/*
 * Strokes a dashed rounded outline in a widget of fixed size, resolving the line colour from the
 * current palette at each paint.
 */
#include "Kit/Drawing/DashedBox.h"

#include "Kit/Theme/ThemeContext.h"

#include <QPainter>
#include <QPainterPath>

namespace zorvi::app {

namespace {

// Flat caps keep dashes at their set length: 4 / 1.5 is about 2.67 line widths drawn, then 2 left
// open.
constexpr double dashedLineWidth = 1.5;
constexpr double dashDrawn = 4;
constexpr double dashGap = 3;

} // namespace

DashedBox::DashedBox(QSize size, double corner, ColourRole line, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
    , m_corner(corner)
    , m_line(line)
{
    setFixedSize(size);
}

void DashedBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_line.resolve(ThemeContext::of(this).palette()), dashedLineWidth, Qt::CustomDashLine, Qt::FlatCap);
    // Qt measures dashes in line widths.
    pen.setDashPattern({dashDrawn / dashedLineWidth, dashGap / dashedLineWidth});
    // A stroke is centred on its path, so moving in by 0.75 keeps it inside the widget.
    const double inset = dashedLineWidth / 2;
    QPainterPath edge;
    edge.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_corner - inset, m_corner - inset);
    painter.strokePath(edge, pen);
}

} // namespace zorvi::app
