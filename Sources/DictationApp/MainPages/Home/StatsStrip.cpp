/*
 * Paints a bordered card in three parts: two figures with their labels and a chart of seven bars.
 * setStats stores new figures and asks for a repaint, and paintEvent works out the whole layout
 * from the current width, theme context and figures, so no geometry is kept between paints.
 * barHeights and figureSize hold the arithmetic apart from the drawing.
 */
#include "MainPages/Home/StatsStrip.h"

#include "Kit/Text/TextBlock.h"
#include "Kit/Text/TextFace.h"
#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "QtSupport/LocalText.h"
#include "Text/CountText.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace zorvi::app {

namespace {

constexpr double stripCorner = 14;
constexpr double stripCellInset = 18;
constexpr double stripFigure = 26;
constexpr double stripSmallestFigure = 0.6;
constexpr double weekSpacing = 6;
// The least room kept between the week's stack and the card's top and bottom.
constexpr double weekEdgeMargin = 4;

const TextFace stripLabelFace {
    .english = {.size = 12.5, .weight = FontWeight::regular, .line = 18},
    .arabic = {.size = 14, .weight = FontWeight::regular, .line = 22},
};

// The label stays on one line and is elided at its end, so a long translation cannot add a line
// and outgrow the fixed height.
TextBlock stripLabel(const QString& text, const ThemeContext& context)
{
    return TextBlock(text, stripLabelFace.font(context.lang),
        {.alignment = Qt::AlignLeading,
            .direction = context.direction(),
            .wrap = TextBlock::Wrap::none,
            .overflow = TextBlock::Overflow::elideEnd,
            .lineSpacing = stripLabelFace.spec(context.lang).lineSpacing()});
}

// One figure with its label, centred vertically in the cell at its leading side.
void paintStripCell(
    QPainter& painter, const QRectF& cell, const QString& value, const QString& label, const ThemeContext& context)
{
    const Palette& palette = context.palette();
    const QRectF inner = cell.adjusted(stripCellInset, 0, -stripCellInset, 0);
    // Measured at the full 26 first, because the natural width decides how far the figure must
    // shrink.
    const TextBlock natural(value, Typography::readexPro(stripFigure, FontWeight::semibold),
        {.direction = context.direction(), .tabularDigits = true});
    const double size = StatsStrip::figureSize(natural.naturalSize().width(), inner.width());
    const TextBlock figure(value, Typography::readexPro(size, FontWeight::semibold),
        {.alignment = Qt::AlignLeading, .direction = context.direction(), .tabularDigits = true});
    const TextBlock caption = stripLabel(label, context);
    const double figureHeight = figure.sizeForWidth(inner.width()).height();
    const double captionHeight = caption.sizeForWidth(inner.width()).height();
    // Figure, gap of 2 and label are centred as one stack: heights of 30 and 18 in a cell 76 high
    // start at (76 - 30 - 2 - 18) / 2 = 13.
    const double top = inner.top() + (inner.height() - figureHeight - 2 - captionHeight) / 2;
    figure.draw(painter, QRectF(inner.left(), top, inner.width(), figureHeight), palette.text);
    caption.draw(
        painter, QRectF(inner.left(), top + figureHeight + 2, inner.width(), captionHeight), palette.textSecondary);
}

} // namespace

StatsStrip::StatsStrip(HomeStats stats, QWidget* parent)
    : QWidget(parent)
    , m_stats(std::move(stats))
{
    // In this class height is the constant 76, which hides QWidget::height(); paintEvent relies on
    // the same constant.
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StatsStrip::setStats(HomeStats stats)
{
    if (stats == m_stats)
        return;
    m_stats = std::move(stats);
    update();
}

std::array<double, 7> StatsStrip::barHeights(const HomeStats& stats)
{
    std::int64_t peak = *std::max_element(stats.week.begin(), stats.week.end());
    // A week without words would otherwise divide by zero below.
    if (peak <= 1)
        peak = 1;
    std::array<double, 7> heights {};
    // With a peak of 200, a day of 50 gets 50 * 40 / 200 = 10, while a day of 5 would get 1 and is
    // raised to 3.
    for (std::size_t day = 0; day < heights.size(); ++day)
        heights[day]
            = std::max(shortestBar, static_cast<double>(stats.week[day]) * barRowHeight / static_cast<double>(peak));
    return heights;
}

double StatsStrip::figureSize(double naturalWidthAt26, double available)
{
    // Testing for zero here also keeps the division below valid.
    if (naturalWidthAt26 <= available || naturalWidthAt26 <= 0)
        return stripFigure;
    // Text 100 wide in a space of 80 gets 26 * 0.8 = 20.8; in a space of 50 the ratio 0.5 is
    // raised to 0.6, which gives 15.6.
    return stripFigure * std::max(stripSmallestFigure, available / naturalWidthAt26);
}

QSize StatsStrip::sizeHint() const
{
    return {600, height};
}

void StatsStrip::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::ParentChange)
        update();
    QWidget::changeEvent(event);
}

void StatsStrip::paintEvent(QPaintEvent*)
{
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    const bool rtl = context.direction() == Qt::RightToLeft;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Half a pixel in, so that the pen, centred on the outline, is not cut at the widget's edge.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(frame, stripCorner, stripCorner);
    painter.setPen(QPen(palette.divider, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);

    const double width = this->width();
    // Each figure takes 1 of 3.4 shares and the week gets the rest less the two rules: a width of
    // 680 gives 200, 200 and 278.
    const double cellWidth = width / 3.4;
    // Leading to trailing: words, rule, time, rule, week.
    const auto place = [&](double start, double length) {
        // Start counts from the leading edge: at width 680 a span of 200 from 0 sits at x 0, or at
        // x 480 when mirrored.
        return rtl ? QRectF(width - start - length, 0, length, height) : QRectF(start, 0, length, height);
    };
    const QRectF words = place(0, cellWidth);
    const QRectF firstRule = place(cellWidth, 1);
    const QRectF time = place(cellWidth + 1, cellWidth);
    const QRectF secondRule = place(2 * cellWidth + 1, 1);
    const QRectF week = place(2 * cellWidth + 2, std::max(0.0, width - 2 * cellWidth - 2));

    painter.fillRect(firstRule, palette.divider);
    painter.fillRect(secondRule, palette.divider);

    const Lang lang = context.lang;
    paintStripCell(
        painter, words, qtText(CountText::number(m_stats.wordsToday)), localText(K::wordsTodayLabel, lang), context);
    const QString minutes = localText(K::minutesValue, lang)
                                .replace(QStringLiteral("{0}"), qtText(CountText::number(m_stats.minutesSavedToday)));
    paintStripCell(painter, time, minutes, localText(K::timeSavedTodayLabel, lang), context);

    // The week: its title, then seven bars sharing the row, bottom-aligned.
    // The stack is taller than the chart's insets leave (more so under the
    // Arabic title's taller line): centred, it reaches into the insets evenly
    // above and below; where it would still reach the border, the bars shrink.
    const QRectF chart = week.adjusted(18, 10, -18, -10);
    const TextBlock title = stripLabel(localText(K::thisWeek, lang), context);
    const double titleHeight = title.sizeForWidth(chart.width()).height();
    // A title 18 high leaves 76 - 8 - 18 - 6 = 44, clamped to 40; one 26 high leaves 36, so the
    // bars give way and the title keeps its size.
    const double rowHeight
        = std::clamp(height - 2 * weekEdgeMargin - titleHeight - weekSpacing, shortestBar, barRowHeight);
    const double top = (height - (titleHeight + weekSpacing + rowHeight)) / 2;
    title.draw(painter, QRectF(chart.left(), top, chart.width(), titleHeight), palette.textSecondary);
    const QRectF barRow(chart.left(), top + titleHeight + weekSpacing, chart.width(), rowHeight);
    constexpr double gap = 8;
    // Six gaps lie between seven bars: a row 188 wide gives (188 - 48) / 7 = 20 for each.
    const double barWidth = std::max(1.0, (barRow.width() - 6 * gap) / 7);
    const std::array<double, 7> heights = barHeights(m_stats);
    painter.setPen(Qt::NoPen);
    for (int day = 0; day < 7; ++day) {
        const double offset = day * (barWidth + gap);
        const double x = rtl ? barRow.right() - offset - barWidth : barRow.left() + offset;
        // barHeights assumes the full row of 40, so its result is scaled to this one: 20 becomes
        // 18 in a row of 36. The minimum is applied again because scaling can take a bar of 3
        // below it.
        const double barHeight
            = std::max(shortestBar, heights[static_cast<std::size_t>(day)] * rowHeight / barRowHeight);
        QPainterPath bar;
        bar.addRoundedRect(QRectF(x, barRow.bottom() - barHeight, barWidth, barHeight), 3, 3);
        painter.fillPath(bar, day == 6 ? palette.accent : palette.chartBar);
    }
}

} // namespace zorvi::app
