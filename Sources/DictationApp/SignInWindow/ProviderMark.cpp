/*
 * Draws a provider's mark from vector shapes, sized to the widget. The paint event picks the
 * drawing by sign-in method, and each drawing maps its own design grid onto the box it is given.
 * Both drawings are static and restore the painter they receive, so they can also be used on
 * another painter without leaving a transform or pen behind.
 */
#include "SignInWindow/ProviderMark.h"

#include <QPainter>
#include <QPainterPath>

namespace zorvi::app {

ProviderMark::ProviderMark(SignInMethod method, QColor colour, QWidget* parent)
    : QWidget(parent)
    , m_method(method)
    , m_colour(colour)
{
    setFixedSize(method == SignInMethod::google ? QSize(18, 18) : QSize(16, 16));
}

void ProviderMark::paintGoogle(QPainter& painter, const QRectF& box)
{
    // The ring of the "G" on a 48-unit grid: four arcs of the provider's colours and the bar.
    painter.save();
    painter.translate(box.topLeft());
    // From here on lengths are grid units: in an 18-pixel box one unit is 0.375 pixels, so the
    // 9-unit pen is about 3.4 pixels wide.
    painter.scale(box.width() / 48, box.height() / 48);
    // The pen is centred on this circle of radius 17, so the ring reaches from 12.5 to 21.5 units
    // from the centre at 24.
    const QRectF ring(7, 7, 34, 34);
    const double width = 9;
    const auto arc = [&](const QColor& colour, double start, double span) {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
        // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock: a start of
        // 45 becomes 720.
        painter.drawArc(ring, static_cast<int>(start * 16), static_cast<int>(span * 16));
    };
    painter.setBrush(Qt::NoBrush);
    // Each arc starts where the one before ends (45, 145, 215, 315, 360); the 45 degrees left over
    // are the opening of the letter.
    arc(QColor(234, 67, 53), 45, 100); // red, top
    arc(QColor(251, 188, 5), 145, 70); // yellow, left
    arc(QColor(52, 168, 83), 215, 100); // green, bottom
    arc(QColor(66, 133, 244), 315, 45); // blue, right
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(66, 133, 244));
    // The bar runs from the centre to 45.5, the outer edge of the ring, and is centred on the
    // height of 24.
    painter.drawRect(QRectF(24, 19.5, 21.5, 9));
    painter.restore();
}

void ProviderMark::paintApple(QPainter& painter, const QRectF& box, const QColor& colour)
{
    // A fruit with a bite and a leaf on a 16-unit grid.
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(box.width() / 16, box.height() / 16);
    QPainterPath body;
    body.moveTo(8, 4.6);
    body.cubicTo(9.6, 3.6, 13.4, 3.6, 14.2, 6.6);
    body.cubicTo(12.4, 7.6, 12.4, 10.6, 14.4, 11.4);
    body.cubicTo(13.6, 13.8, 12.2, 15.6, 10.8, 15.6);
    body.cubicTo(9.6, 15.6, 9.2, 15, 8, 15);
    body.cubicTo(6.8, 15, 6.4, 15.6, 5.2, 15.6);
    body.cubicTo(3.4, 15.6, 1.4, 12, 1.4, 9);
    body.cubicTo(1.4, 5.6, 3.6, 3.8, 5.6, 3.8);
    body.cubicTo(6.6, 3.8, 7.2, 4.4, 8, 4.6);
    body.closeSubpath();
    QPainterPath leaf;
    leaf.moveTo(8.2, 3.6);
    leaf.cubicTo(8.2, 1.8, 9.6, 0.4, 11.2, 0.4);
    leaf.cubicTo(11.2, 2.2, 9.8, 3.6, 8.2, 3.6);
    leaf.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(body);
    painter.drawPath(leaf);
    painter.restore();
}

void ProviderMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Another method paints nothing, and the four-colour mark takes no notice of `m_colour`.
    if (m_method == SignInMethod::google)
        paintGoogle(painter, QRectF(rect()));
    else if (m_method == SignInMethod::apple)
        paintApple(painter, QRectF(rect()).translated(0, -1), m_colour);
}

} // namespace zorvi::app
