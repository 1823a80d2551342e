/*
 * Joins diff spans into one string, remembers where the added and removed ones lie, and shows them
 * as wrapped text with coloured backgrounds and strike lines. Measuring, painting and finding the
 * strike lines all go through layOut, so they agree on line breaks and positions for a given
 * width. No layout is kept between calls: each builds its own from the text, the ranges and the
 * direction, which are set in the constructor.
 */
#include "ViewChangesWindow/ChangesText.h"

#include "Kit/Text/TextFace.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"
#include "Text/BidiText.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QStyle>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace zorvi::app {

namespace {

QFont changesFont()
{
    return TextFace::fixed(ChangesText::fontSize, FontWeight::regular).font(Lang::en);
}

} // namespace

ChangesText::ChangesText(std::vector<ChangeSpan> spans, QWidget* parent)
    : QWidget(parent)
{
    std::string whole;
    for (const ChangeSpan& span : spans) {
        const QString piece = QString::fromStdString(span.text);
        // Taken before the piece is appended, so its start is the text's current length: "ab" kept
        // and then "cd" removed gives {2, 2}. Positions count QString's UTF-16 units, as
        // QTextLayout does, not the bytes of span.text. The line break replacement further down
        // swaps one unit for one, so the ranges stay valid.
        const Range range {static_cast<int>(m_text.size()), static_cast<int>(piece.size())};
        if (span.kind == ChangeSpan::Kind::added)
            m_added.push_back(range);
        else if (span.kind == ChangeSpan::Kind::removed)
            m_removed.push_back(range);
        m_text += piece;
        whole += span.text;
    }
    // Line breaks of any kind become the layout's own.
    m_text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    // Judged from the joined text, not from a single span, so that one column has one direction.
    m_direction = BidiText::naturalDirection(whole) == TextDirection::rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QColor ChangesText::strikeColour(bool dark)
{
    return dark ? QColor(255, 122, 85) : QColor(199, 62, 29);
}

// Text outside these ranges has no format and takes the painter's pen. A span has one kind, so
// added and removed ranges do not overlap. The formats set colours and no font.
QList<QTextLayout::FormatRange> ChangesText::formats(const Palette& palette) const
{
    QList<QTextLayout::FormatRange> result;
    for (const Range& range : m_added) {
        QTextLayout::FormatRange format;
        format.start = range.start;
        format.length = range.length;
        format.format.setBackground(palette.accentSoft);
        result.push_back(format);
    }
    for (const Range& range : m_removed) {
        QTextLayout::FormatRange format;
        format.start = range.start;
        format.length = range.length;
        format.format.setBackground(palette.dangerSoft);
        format.format.setForeground(palette.dangerInk);
        result.push_back(format);
    }
    return result;
}

void ChangesText::layOut(QTextLayout& layout, double width, const QList<QTextLayout::FormatRange>& formats) const
{
    layout.setText(m_text);
    layout.setFont(changesFont());
    QTextOption option;
    option.setTextDirection(m_direction);
    // Resolved to left or right from the text's own direction, so right-to-left text starts at the
    // right edge even in a left-to-right window.
    option.setAlignment(QStyle::visualAlignment(m_direction, Qt::AlignLeading));
    // Breaks inside a word only where no word boundary fits, so a long word cannot run past the
    // width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFormats(formats);
    // Keeps the shaped text after endLayout, as drawing and glyph runs are asked for straight
    // afterwards.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height() + lineSpacing;
    }
    layout.endLayout();
}

std::vector<QLineF> ChangesText::strikeLines(const QTextLayout& layout) const
{
    std::vector<QLineF> lines;
    const QFontMetricsF metrics(layout.font());
    // A whole number, whose parity decides the half-pixel shift below. A strike position of 38.8
    // is floored to 38; thickness 1 moves it to 38.5 and fills row 38 exactly, while thickness 2
    // stays at 38 and fills rows 37 and 38.
    const double thickness = strikeThickness(metrics);
    for (int index = 0; index < layout.lineCount(); ++index) {
        const QTextLine line = layout.lineAt(index);
        const int lineStart = line.textStart();
        const int lineEnd = lineStart + line.textLength();
        // On a whole pixel row, so that the line is crisp and keeps its colour.
        const double y = std::floor(line.y() + line.ascent() - metrics.strikeOutPos())
            + (static_cast<int>(thickness) % 2 == 1 ? 0.5 : 0.0);
        std::vector<std::pair<double, double>> pieces;
        for (const Range& range : m_removed) {
            const int from = std::max(range.start, lineStart);
            const int to = std::min(range.start + range.length, lineEnd);
            if (from >= to)
                continue;
            // Mixed directions lay a range out in several runs, each where its glyphs went.
            for (const QGlyphRun& run : layout.glyphRuns(from, to - from)) {
                const QRectF box = run.boundingRect();
                if (box.width() > 0)
                    pieces.emplace_back(box.left(), box.right());
            }
        }
        // Runs that touch read as one struck stretch.
        std::sort(pieces.begin(), pieces.end());
        // Sorted by left edge, a piece can only extend the last line or open a new one: 10 to 30
        // and 30.5 to 50 become 10 to 50, while a piece starting at 60 stands apart. The
        // comparison of y keeps lines of text separate, and the larger right edge stops a
        // contained piece from shortening the stroke.
        for (const auto& [left, right] : pieces) {
            if (!lines.empty() && lines.back().y1() == y && left <= lines.back().x2() + 1)
                lines.back().setP2(QPointF(std::max(right, lines.back().x2()), y));
            else
                lines.emplace_back(left, y, right, y);
        }
    }
    return lines;
}

// Rounded to whole pixels and at least 1: 0.4 gives 1 and 1.6 gives 2.
double ChangesText::strikeThickness(const QFontMetricsF& metrics)
{
    return std::max(1.0, std::round(metrics.lineWidth()));
}

std::vector<QLineF> ChangesText::strikeLines(double width) const
{
    QTextLayout layout;
    layOut(layout, width, {});
    return strikeLines(layout);
}

int ChangesText::heightForWidth(int width) const
{
    QTextLayout layout;
    layOut(layout, width, {});
    if (layout.lineCount() == 0)
        return static_cast<int>(std::ceil(QFontMetricsF(changesFont()).height()));
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    return static_cast<int>(std::ceil(last.y() + last.height()));
}

QSize ChangesText::sizeHint() const
{
    // The width is just a starting wish; at another width the layout asks heightForWidth.
    return {200, heightForWidth(200)};
}

QSize ChangesText::minimumSizeHint() const
{
    return {0, 0};
}

void ChangesText::paintEvent(QPaintEvent*)
{
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    QTextLayout layout;
    layOut(layout, width(), formats(palette));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette.text);
    layout.draw(&painter, QPointF(0, 0));
    const double thickness = strikeThickness(QFontMetricsF(layout.font()));
    // Flat caps end the stroke at the glyphs' edges; Qt's default square caps would add half the
    // thickness at both ends.
    painter.setPen(QPen(strikeColour(context.isDark()), thickness, Qt::SolidLine, Qt::FlatCap));
    // The text was drawn at (0, 0), so the layout's coordinates are the widget's and the lines
    // need no offset.
    for (const QLineF& line : strikeLines(layout))
        painter.drawLine(line);
}

void ChangesText::changeEvent(QEvent* event)
{
    // The new context may alter both the size and the colours, so the parent layout is told and a
    // repaint is asked for.
    if (Themed::isContextChange(event)) {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
