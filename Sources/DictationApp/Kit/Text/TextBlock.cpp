/*
 * Lays a plain text out with QTextLayout, then measures it, lists its lines or paints it. Drawing,
 * sizing in a width, centring and line lists pass shownText, which may cut the text, and then
 * layOut, so that they see the same breaks. A figure with tabular digits leaves that path in
 * naturalSize and draw, where it is set character by character in equal cells. No layout is kept
 * between calls.
 */
#include "Kit/Text/TextBlock.h"

#include "Kit/Text/ElidedText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextOption>
#include <cmath>

namespace zorvi::app {

namespace {

constexpr double unboundedTextWidth = 1e6;
constexpr QChar valueStart {0x2068};
constexpr QChar valueEnd {0x2069};

// The characters a figure is written with besides its digits.
bool isFigureSeparator(QChar character)
{
    return QStringLiteral(",.:%/+-\u066B\u066C ").contains(character);
}

double widestDigitAdvance(const QFontMetricsF& metrics)
{
    double widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
    return widest;
}

// The widest width, to half a point, at which `line` ends at or before
// `position`; 0 when none does. Leaves the line laid out at some width.
double widthEndingBy(QTextLine& line, int position, double width)
{
    // Halves the gap between a width that ends the line in time and one that runs past `position`.
    // This relies on a wider line never ending earlier. From 400 it takes ten halvings to come
    // under 0.5 (400 / 1024 is about 0.39).
    double fits = 0;
    double over = width;
    while (over - fits > 0.5) {
        const double middle = (fits + over) / 2;
        line.setLineWidth(middle);
        (line.textStart() + line.textLength() <= position ? fits : over) = middle;
    }
    return fits;
}

} // namespace

TextBlock::TextBlock(QString text, QFont font, Options options, QList<QTextLayout::FormatRange> formats)
    : m_text(std::move(text))
    , m_font(std::move(font))
    , m_options(options)
    , m_formats(std::move(formats))
{
    // Line breaks of any kind become the layout's own paragraph separator.
    m_text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    // Comes after the pair above, so that "\r\n" gives one break and not two.
    m_text.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

void TextBlock::layOut(QTextLayout& layout, const QString& text, double width) const
{
    const bool isolated = m_options.isolated && !text.isEmpty();
    layout.setText(isolated ? valueStart + text + valueEnd : text);
    layout.setFont(m_font);
    QTextOption option;
    option.setTextDirection(m_options.direction);
    // The layout takes left and right literally: leading and trailing are resolved here.
    option.setAlignment(QStyle::visualAlignment(m_options.direction, m_options.alignment));
    option.setWrapMode(m_options.wrap == Wrap::words ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    QList<QTextLayout::FormatRange> formats = m_formats;
    // A cut text stands behind the mark that isolates it.
    const int leading = (text != m_text ? ElidedText::leadingMarks : 0) + (isolated ? 1 : 0);
    // Ranges count in m_text, but the layout's text may open with marks. A cut text that is also
    // isolated has two, so a range starting at 3 moves to 5. Only the copy is shifted, as the
    // block is laid out many times.
    if (leading > 0) {
        for (QTextLayout::FormatRange& range : formats)
            range.start += leading;
    }
    layout.setFormats(formats);
    layout.setCacheEnabled(true);
    // Searched in the layout's text, so that the position already includes the marks. An empty
    // run, or one the cut removed, gives -1, and the test in the loop then never holds.
    const int runStart = m_options.unbroken.isEmpty() ? -1 : layout.text().indexOf(m_options.unbroken);
    const int runEnd = runStart + static_cast<int>(m_options.unbroken.size());
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        double x = 0;
        // A line that would end inside the run ends before it, on the side
        // the alignment gives; a run longer than a whole line still breaks.
        const int end = line.textStart() + line.textLength();
        // With a run at 10 to 25, a line from 0 to 18 is shortened, while one reaching 25 is left
        // alone. A line that starts at 10 or later fails the first test and breaks as usual.
        if (runStart > line.textStart() && end > runStart && end < runEnd) {
            const double shorter = widthEndingBy(line, runStart, width);
            // The search leaves the line at the last width it tried, so the width is set again; 0
            // means that no break comes before the run.
            line.setLineWidth(shorter > 0 ? shorter : width);
            // A shortened line aligns only within its own width, so the rest becomes an offset:
            // 220 of 300 gives 80 on the right, or 40 when centred.
            const Qt::Alignment side = option.alignment();
            if (shorter > 0 && (side & Qt::AlignRight))
                x = width - shorter;
            else if (shorter > 0 && (side & Qt::AlignHCenter))
                x = (width - shorter) / 2;
        }
        line.setPosition(QPointF(x, y));
        y += line.height() + m_options.lineSpacing;
    }
    layout.endLayout();
}

QString TextBlock::shownText(double width) const
{
    // Only an unwrapped text is cut; with word wrap, elideEnd has no effect.
    if (m_options.overflow != Overflow::elideEnd || m_options.wrap == Wrap::words)
        return m_text;
    return ElidedText::cut(m_text, QFontMetricsF(m_font), width);
}

bool TextBlock::drawsTabularFigure() const
{
    if (!m_options.tabularDigits || m_text.isEmpty())
        return false;
    bool digit = false;
    for (const QChar character : m_text) {
        if (character >= QLatin1Char('0') && character <= QLatin1Char('9'))
            digit = true;
        else if (!isFigureSeparator(character))
            return false;
    }
    // Separators alone, such as "--", are no figure.
    return digit;
}

double TextBlock::tabularFigureWidth() const
{
    const QFontMetricsF metrics(m_font);
    const double cell = widestDigitAdvance(metrics);
    double width = 0;
    // isDigit also accepts the digits of other scripts, but both callers ask drawsTabularFigure
    // first, which admits only 0 to 9.
    for (const QChar character : m_text)
        width += character.isDigit() ? cell : metrics.horizontalAdvance(character);
    return width;
}

TextBlock::Measures TextBlock::measures(const QTextLayout& layout) const
{
    Measures measured;
    for (int index = 0; index < layout.lineCount(); ++index) {
        const QTextLine line = layout.lineAt(index);
        measured.used = std::max(measured.used, line.naturalTextWidth());
        // The last line's end wins, so the spacing after it is not counted: two lines of 20 with
        // spacing 4 measure 44, not 48.
        measured.boxes = line.y() + line.height();
    }
    if (layout.lineCount() == 0) {
        measured.boxes = QFontMetricsF(m_font).height();
        return measured;
    }
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    const QString text = layout.text().mid(last.textStart(), last.textLength());
    // Ink is measured on the glyphs as shaped; the box's bottom is the descent under the baseline.
    const double below = QFontMetricsF(m_font).tightBoundingRect(text).bottom() - last.descent();
    // Ink that stays inside the box counts as 0; 2.3 below it becomes 3.
    measured.ink = below > 0 ? std::ceil(below) : 0;
    return measured;
}

TextBlock::Measures TextBlock::measuresIn(double width) const
{
    QTextLayout layout;
    layOut(layout, shownText(width), width);
    return measures(layout);
}

double TextBlock::centredTop(double frameHeight, double width) const
{
    // One layout serves both the boxes and the ink: this runs on every paint.
    const Measures measured = measuresIn(width);
    // A figure drawn in cells centres by its boxes alone.
    const double ink = drawsTabularFigure() ? 0 : measured.ink;
    const double boxes = std::ceil(measured.boxes) + measured.ink - ink;
    const double centred = (frameHeight - boxes) / 2;
    // For ordinary text, a frame of 40 with boxes of 30 and ink of 8 centres at 5, which would end
    // at 43, so the top rises to 2. In a frame of 20 the centred top is already -5 and stays
    // there, spilling evenly above and below.
    if (centred + boxes + ink <= frameHeight)
        return centred;
    // Raised as far as the ink needs, never above the frame's top while it fits at all.
    return std::min(centred, std::max(0.0, frameHeight - boxes - ink));
}

QSizeF TextBlock::naturalSize() const
{
    if (drawsTabularFigure())
        return {std::ceil(tabularFigureWidth()), std::ceil(QFontMetricsF(m_font).height())};
    QTextLayout layout;
    // layOut reads the options, so a copy with wrapping off is laid out. It gets m_text and not
    // the shown text, so that an eliding label still asks for room for all of it.
    TextBlock unwrapped = *this;
    unwrapped.m_options.wrap = Wrap::none;
    unwrapped.layOut(layout, m_text, unboundedTextWidth);
    const Measures measured = measures(layout);
    return {std::ceil(measured.used), std::ceil(measured.boxes) + measured.ink};
}

QSizeF TextBlock::sizeForWidth(double width) const
{
    const Measures measured = measuresIn(width);
    return {std::min(width, std::ceil(measured.used)), std::ceil(measured.boxes) + measured.ink};
}

double TextBlock::firstBaseline() const
{
    return QFontMetricsF(m_font).ascent();
}

void TextBlock::draw(QPainter& painter, const QRectF& rect, const QColor& colour) const
{
    // Returns before any layout, so wrapping, cutting, formats and the line options do not touch a
    // figure.
    if (drawsTabularFigure()) {
        // A figure reads left to right in both languages; each digit sits in the middle of its cell.
        const QFontMetricsF metrics(m_font);
        const double cell = widestDigitAdvance(metrics);
        const double width = tabularFigureWidth();
        const Qt::Alignment side = QStyle::visualAlignment(m_options.direction, m_options.alignment);
        double x = rect.left();
        if (side & Qt::AlignRight)
            x = rect.right() - width;
        else if (side & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - width) / 2;
        painter.save();
        painter.setFont(m_font);
        painter.setPen(colour);
        const double baseline = rect.top() + metrics.ascent();
        for (const QChar character : m_text) {
            const double advance = metrics.horizontalAdvance(character);
            const double step = character.isDigit() ? cell : advance;
            // In a cell of 10, a digit 6 wide is drawn 2 in, and the next character still starts
            // 10 further on.
            painter.drawText(QPointF(x + (step - advance) / 2, baseline), QString(character));
            x += step;
        }
        painter.restore();
        return;
    }
    QTextLayout layout;
    layOut(layout, shownText(rect.width()), rect.width());
    painter.save();
    painter.setPen(colour);
    layout.draw(&painter, rect.topLeft());
    if (m_options.line != Line::none) {
        const QFontMetricsF metrics(m_font);
        const double thickness = std::max(1.0, metrics.lineWidth());
        painter.setPen(QPen(m_options.lineColour, thickness, Qt::SolidLine, Qt::FlatCap));
        for (int index = 0; index < layout.lineCount(); ++index) {
            const QTextLine line = layout.lineAt(index);
            // The natural rectangle covers the text alone, so the line is no longer than the words
            // and follows their alignment.
            const QRectF ink = line.naturalTextRect().translated(rect.topLeft());
            const double baseline = ink.top() + line.ascent();
            // Both font positions are distances from the baseline, and y grows downwards: hence
            // minus for above, plus for below.
            const double y = m_options.line == Line::strikeThrough ? baseline - metrics.strikeOutPos()
                                                                   : baseline + metrics.underlinePos();
            painter.drawLine(QPointF(ink.left(), y), QPointF(ink.right(), y));
        }
    }
    painter.restore();
}

QList<QGlyphRun> TextBlock::glyphRuns(double width) const
{
    QTextLayout layout;
    layOut(layout, shownText(width), width);
    return layout.glyphRuns();
}

QStringList TextBlock::lines(double width) const
{
    QTextLayout layout;
    layOut(layout, shownText(width), width);
    QStringList lines;
    for (int index = 0; index < layout.lineCount(); ++index) {
        const QTextLine line = layout.lineAt(index);
        // Taken from the layout's text, so the lines of a cut or isolated text include its marks.
        lines.append(layout.text().mid(line.textStart(), line.textLength()));
    }
    return lines;
}

} // namespace zorvi::app
