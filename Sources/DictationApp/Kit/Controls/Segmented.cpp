/*
 * Draws a row of labels on a shared track and turns clicks into segment positions. Measuring,
 * painting and hit testing agree because they build each label through segmentBlock and take each
 * frame from segmentRect. A press stores the segment under the pointer, and the release emits
 * segmentClicked only if it ends on the same one. Neither handler changes the selection, which
 * moves when setSelected is called. Setters that affect size call updateGeometry before update, so
 * that the layout measures again as well as repainting.
 */
#include "Kit/Controls/Segmented.h"

#include "Kit/Drawing/Shadow.h"
#include "Kit/Drawing/ShadowPainter.h"
#include "Kit/Text/TextBlock.h"
#include "Kit/Text/TextFace.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zorvi::app {

namespace {

constexpr double segmentPadding = 12;
constexpr double segmentTrackInset = 2;
constexpr double segmentThumbCorner = 7;
constexpr double segmentTrackCorner = 9;

// The selected label is half a pixel smaller than the others and semibold.
TextFace segmentFace(bool selected)
{
    return selected ? TextFace::style(TextStyle::chip, FontWeight::semibold) : TextFace::style(TextStyle::caption);
}

// The selected flag picks the font, so a label must be measured with the same flag it is painted
// with, or its segment would not fit it.
TextBlock segmentBlock(const QString& label, bool selected, Lang lang, Qt::LayoutDirection direction)
{
    const TextFace face = segmentFace(selected);
    return TextBlock(label, face.font(lang),
        {.alignment = Qt::AlignHCenter, .direction = direction, .lineSpacing = face.spec(lang).lineSpacing()});
}

} // namespace

Segmented::Segmented(QList<QString> labels, int selected, QWidget* parent)
    : QWidget(parent)
    , m_labels(std::move(labels))
    , m_selected(selected)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void Segmented::setLabels(QList<QString> labels)
{
    // The selected index stays as it was. If no label has that position any more, no segment gets
    // the thumb.
    m_labels = std::move(labels);
    updateGeometry();
    update();
}

void Segmented::setSelected(int index)
{
    if (index == m_selected)
        return;
    m_selected = index;
    // The selected label uses another font, so moving the selection can change segment widths and
    // the size hint, not just the colours.
    updateGeometry();
    update();
}

void Segmented::setThumbHeight(double height)
{
    // This only feeds the size hint. Painting takes the segment height from the widget's real
    // height, and a taller label wins over this value.
    m_thumbHeight = height;
    updateGeometry();
    update();
}

void Segmented::setWidth(Width width)
{
    m_width = width;
    // The height stays fixed in both modes; only the width may grow.
    setSizePolicy(width == Width::fill ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
    update();
}

QList<double> Segmented::naturalWidths() const
{
    const ThemeContext context = ThemeContext::of(this);
    QList<double> widths;
    for (int index = 0; index < m_labels.size(); ++index)
        widths.append(
            segmentBlock(m_labels[index], index == m_selected, context.lang, layoutDirection()).naturalSize().width()
            + 2 * segmentPadding);
    return widths;
}

QSize Segmented::sizeHint() const
{
    const ThemeContext context = ThemeContext::of(this);
    double width = 0;
    double label = 0;
    for (int index = 0; index < m_labels.size(); ++index) {
        const QSizeF size
            = segmentBlock(m_labels[index], index == m_selected, context.lang, layoutDirection()).naturalSize();
        width += size.width() + 2 * segmentPadding;
        label = std::max(label, size.height());
    }
    // With the default thumb height of 28 and lower labels, this gives 28 + 2 * 2 = 32.
    const double height = std::max(m_thumbHeight, label) + 2 * segmentTrackInset;
    return {static_cast<int>(std::ceil(width + 2 * segmentTrackInset)), static_cast<int>(std::ceil(height))};
}

QSize Segmented::minimumSizeHint() const
{
    // In fill mode the width may shrink to nothing, since segments share whatever width there is;
    // the height is still required.
    return m_width == Width::fill ? QSize(0, sizeHint().height()) : sizeHint();
}

QRectF Segmented::segmentRect(int index) const
{
    // An index outside the labels gives an empty rectangle, which also keeps the division and the
    // list access below within bounds.
    if (index < 0 || index >= m_labels.size())
        return {};
    const QRectF inner
        = QRectF(rect()).adjusted(segmentTrackInset, segmentTrackInset, -segmentTrackInset, -segmentTrackInset);
    double start = 0;
    double width = 0;
    if (m_width == Width::fill) {
        // Equal shares: at a widget width of 304 with three labels, inner is 300 wide and each
        // segment 100. The last one then starts at x 202 left to right, or at x 2 right to left.
        width = inner.width() / m_labels.size();
        start = width * index;
    } else {
        // Fitted segments differ in width, so the start is the sum of the widths before this one.
        const QList<double> widths = naturalWidths();
        for (int before = 0; before < index; ++before)
            start += widths[before];
        width = widths[index];
    }
    // Segments run in the reading direction: the first one at the right in Arabic.
    const double x = layoutDirection() == Qt::RightToLeft ? inner.right() - start - width : inner.left() + start;
    return {x, inner.top(), width, inner.height()};
}

int Segmented::segmentAt(QPointF point) const
{
    for (int index = 0; index < m_labels.size(); ++index) {
        // QRectF counts its edges as inside, so a point on the border of two segments goes to the
        // lower index. The inset around the segments belongs to none and gives -1.
        if (segmentRect(index).contains(point))
            return index;
    }
    return -1;
}

void Segmented::paintEvent(QPaintEvent*)
{
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), segmentTrackCorner, segmentTrackCorner);
    painter.fillPath(track, palette.track);

    for (int index = 0; index < m_labels.size(); ++index) {
        const bool selected = index == m_selected;
        const QRectF frame = segmentRect(index);
        if (selected) {
            // The shadow goes down first so that the thumb covers its middle.
            ShadowPainter::paint(painter, frame, segmentThumbCorner, Shadow {QColor(0, 0, 0, 20), 1, QPointF(0, 1)});
            QPainterPath thumb;
            thumb.addRoundedRect(frame, segmentThumbCorner, segmentThumbCorner);
            painter.fillPath(thumb, palette.segmentThumb);
        }
        const TextBlock label = segmentBlock(m_labels[index], selected, context.lang, layoutDirection());
        const QSizeF size = label.naturalSize();
        // Clamped at zero because a fill segment can be narrower than its two paddings, 24 in all.
        const double room = std::max(0.0, frame.width() - 2 * segmentPadding);
        const QRectF area(frame.left() + segmentPadding,
            std::round(frame.top() + label.centredTop(frame.height(), room)), room, size.height());
        label.draw(painter, area, selected ? palette.text : palette.textSecondary);
    }
}

void Segmented::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button while the left one is held also resets this to -1, which cancels the
    // click in progress.
    m_pressed = event->button() == Qt::LeftButton ? segmentAt(event->position()) : -1;
    event->accept();
}

void Segmented::mouseReleaseEvent(QMouseEvent* event)
{
    // The stored press is cleared whatever the outcome, so it cannot pair with a later release.
    const int pressed = std::exchange(m_pressed, -1);
    if (event->button() == Qt::LeftButton && pressed >= 0 && segmentAt(event->position()) == pressed)
        Q_EMIT segmentClicked(pressed);
    event->accept();
}

void Segmented::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event)) {
        // Labels are measured with the context's language, so a change there can alter the size as
        // well as the look.
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
