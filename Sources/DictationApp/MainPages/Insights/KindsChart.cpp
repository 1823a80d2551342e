/*
 * Lays out and paints one title and bar per row, and turns pointer moves into enter and leave
 * reports. titleRect() and barRect() are the one source of geometry for painting, hit testing and
 * the tooltip, so the three agree. The pointer does not highlight a row directly: pointAt()
 * reports the kind, and the highlight and tooltip appear once setRows() brings rows with `hovered`
 * set.
 */
#include "MainPages/Insights/KindsChart.h"

#include "Kit/Status/FilledTag.h"
#include "Kit/Text/TextBlock.h"
#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"
#include "QtSupport/LocalText.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace zorvi::app {

namespace {

TextBlock kindsTitleBlock(K key, const ThemeContext& context)
{
    TextBlock::Options options;
    options.direction = context.direction();
    options.lineSpacing = Typography::spec(TextStyle::caption, context.lang).lineSpacing();
    return TextBlock(localText(key, context.lang), Typography::font(TextStyle::caption, context.lang), options);
}

// Flips a rectangle within the chart's width: at width 300, one from 0 to 80 moves to 220 to 300.
QRectF kindsMirrored(const QRectF& rect, double width, bool rightToLeft)
{
    if (!rightToLeft)
        return rect;
    return QRectF(width - rect.right(), rect.y(), rect.width(), rect.height());
}

} // namespace

KindsChart::KindsChart(std::vector<InsightsUsage::Kind> rows, QWidget* host, QWidget* parent)
    : QWidget(parent)
    , m_rows(std::move(rows))
    , m_host(host)
{
    // Without tracking, Qt sends move events only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void KindsChart::setRows(std::vector<InsightsUsage::Kind> rows)
{
    // The layout is not told of a new size here, so the new rows are expected to keep the number
    // and titles of the old ones.
    m_rows = std::move(rows);
    placeTooltip();
    update();
}

double KindsChart::rowHeight() const
{
    const ThemeContext context = ThemeContext::of(this);
    return std::max(barHeight, Typography::spec(TextStyle::caption, context.lang).line);
}

// All rows share the widest title's width, which makes their bars start on one line. Rounding up
// keeps a fractional text width from being cut.
double KindsChart::titleWidth() const
{
    const ThemeContext context = ThemeContext::of(this);
    double widest = 0;
    for (const InsightsUsage::Kind& row : m_rows)
        widest = std::max(widest, kindsTitleBlock(row.title, context).naturalSize().width());
    return std::ceil(widest);
}

QRectF KindsChart::titleRect(std::size_t row) const
{
    const double pitch = rowHeight() + rowGap;
    const QRectF logical(0, static_cast<double>(row) * pitch, titleWidth(), rowHeight());
    return kindsMirrored(logical, width(), layoutDirection() == Qt::RightToLeft);
}

QRectF KindsChart::barRect(std::size_t row) const
{
    const double pitch = rowHeight() + rowGap;
    const double left = titleWidth() + columnGap;
    // Centres the bar in its row. With a row height of 16 the pitch is 25, so the bar of row 2
    // starts at 50 + 3 = 53.
    const double top = static_cast<double>(row) * pitch + (rowHeight() - barHeight) / 2;
    // In a chart narrower than its titles the bar shrinks to nothing instead of getting a negative
    // width.
    const QRectF logical(left, top, std::max(0.0, width() - left), barHeight);
    return kindsMirrored(logical, width(), layoutDirection() == Qt::RightToLeft);
}

QSize KindsChart::sizeHint() const
{
    const auto count = static_cast<double>(m_rows.size());
    // Gaps lie only between rows: three rows of 16 need 48 + 18 = 66. No rows need 0, where the
    // formula alone would give -9.
    const double height = count > 0 ? count * rowHeight() + (count - 1) * rowGap : 0;
    return {static_cast<int>(titleWidth() + columnGap + 120), static_cast<int>(std::ceil(height))};
}

QSize KindsChart::minimumSizeHint() const
{
    return {static_cast<int>(titleWidth() + columnGap + 20), sizeHint().height()};
}

void KindsChart::paintEvent(QPaintEvent*)
{
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        const InsightsUsage::Kind& row = m_rows[index];
        const TextBlock title = kindsTitleBlock(row.title, context);
        const QRectF titleBox = titleRect(index);
        const double textHeight = title.naturalSize().height();
        title.draw(painter,
            QRectF(titleBox.x(), titleBox.y() + (titleBox.height() - textHeight) / 2, titleBox.width(), textHeight),
            palette.textSecondary);

        const QRectF track = barRect(index);
        const double radius = barHeight / 2;
        QPainterPath trackShape;
        trackShape.addRoundedRect(track, radius, radius);
        painter.fillPath(trackShape, palette.divider);
        const double filled = InsightsUsage::barWidth(row.fraction, track.width());
        // An empty share shows the bare track.
        if (filled <= 0)
            continue;
        // The fill grows from the leading end, which is the track's right edge in a right-to-left
        // layout.
        const QRectF bar(rightToLeft ? track.right() - filled : track.left(), track.top(), filled, barHeight);
        QPainterPath barShape;
        barShape.addRoundedRect(bar, radius, radius);
        painter.fillPath(barShape, row.hovered ? palette.accent : palette.text);
    }
}

std::optional<std::size_t> KindsChart::rowAt(const QPointF& point) const
{
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        // The gap between title and bar and the gaps between rows belong to no row. The blank
        // space after a short title does count, as its rectangle has the widest title's width.
        if (titleRect(index).contains(point) || barRect(index).contains(point))
            return index;
    }
    return std::nullopt;
}

// Reports a change of the kind under the pointer; moves within one row are silent. A given row
// must be a valid index, as rowAt() returns it.
void KindsChart::pointAt(std::optional<std::size_t> row)
{
    const std::optional<InsightsKind> kind = row ? std::optional(m_rows[*row].kind) : std::nullopt;
    if (kind == m_under)
        return;
    const std::optional<InsightsKind> left = m_under;
    // Stored before the callbacks run, since they may lead straight back into this chart through
    // setRows(). Going directly from one row to another reports the leave first, then the enter.
    m_under = kind;
    if (left && onLeave)
        onLeave(*left);
    if (kind && onEnter)
        onEnter(*kind);
}

void KindsChart::mouseMoveEvent(QMouseEvent* event)
{
    pointAt(rowAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void KindsChart::leaveEvent(QEvent* event)
{
    pointAt(std::nullopt);
    QWidget::leaveEvent(event);
}

void KindsChart::placeTooltip()
{
    const auto hovered
        = std::find_if(m_rows.begin(), m_rows.end(), [](const InsightsUsage::Kind& row) { return row.hovered; });
    // With no hovered row the tooltip is hidden, not deleted, and can be shown again for the same
    // text.
    if (hovered == m_rows.end() || !m_host) {
        if (m_tooltip)
            m_tooltip->hide();
        return;
    }
    const ThemeContext context = ThemeContext::of(this);
    const QString text = localText(hovered->level, context.lang);
    // The tag is made anew only for a different text. m_tooltip is a QPointer, so deleting a null
    // one is harmless.
    if (!m_tooltip || m_tooltip->text() != text) {
        delete m_tooltip;
        m_tooltip = new FilledTag(text,
            FilledTag::Look {
                .face = TextFace::fixed(12, FontWeight::semibold),
                .text = ColourRole::of(&Palette::toastText),
                .fill = ColourRole::of(&Palette::toastBg),
                .corner = 6,
                .hPadding = 9,
                .height = 24,
            },
            m_host);
        // If the tooltip took the pointer, the chart below would get a leave event, drop the hover
        // and hide it again, and the two would flicker.
        m_tooltip->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const QRectF bar = barRect(static_cast<std::size_t>(hovered - m_rows.begin()));
    const QSize size = m_tooltip->sizeHint();
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // Its top trailing corner on the bar's top trailing corner, lifted.
    const double trailingX = rightToLeft ? bar.left() : bar.right();
    const QPointF corner(trailingX, bar.top() - tooltipLift);
    // mapTo() needs m_host to be an ancestor of the chart. With the chart at (16, 40) in the host,
    // a corner at (300, 23) becomes (316, 63), and a tag 60 wide starts at x 256.
    const QPoint inHost = mapTo(m_host, corner.toPoint());
    const int left = rightToLeft ? inHost.x() : inHost.x() - size.width();
    m_tooltip->setGeometry(QRect(QPoint(left, inHost.y()), size));
    m_tooltip->show();
    m_tooltip->raise();
}

void KindsChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeTooltip();
}

void KindsChart::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The tooltip is a child of the host, so it does not move along with the chart.
    placeTooltip();
}

void KindsChart::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event)) {
        // A new language or font can change the title width and row height, and with them the size
        // hints.
        updateGeometry();
        placeTooltip();
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
