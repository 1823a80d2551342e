/*
 * Shows one TextBlock as a widget. Setters store a setting and ask for a repaint; those that can
 * alter the size go through changed(), which also has the parent layout measure again. No block is
 * kept: block() builds one from the current settings and theme context for each hint, baseline or
 * paint, so that sizes and drawing agree.
 */
#include "Kit/Text/TextLabel.h"

#include "Kit/Text/TextLabelAccessible.h"
#include "Kit/Theme/Themed.h"
#include "Text/BidiText.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <cmath>

namespace zorvi::app {

TextLabel::TextLabel(QString text, TextFace face, ColourRole colour, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_face(face)
    , m_colour(colour)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Every process that draws labels names them to screen readers, tests and snapshots included.
    TextLabelAccessible::install();
}

void TextLabel::setText(QString text)
{
    // The same text again costs no layout and sends no event to screen readers.
    if (text == m_text)
        return;
    // Stored before the event below goes out, so that whoever answers it by reading text() finds
    // the new one.
    m_text = std::move(text);
    changed();
    // A screen reader keeps the name it read last: it is told of the new one,
    // unless a view gave the label a name of its own.
    if (accessibleName().isEmpty() && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TextLabel::setFace(TextFace face)
{
    if (face == m_face)
        return;
    m_face = face;
    changed();
}

void TextLabel::setColour(ColourRole colour)
{
    m_colour = colour;
    update();
}

void TextLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void TextLabel::setWrap(TextBlock::Wrap wrap)
{
    m_wrap = wrap;
    QSizePolicy policy = sizePolicy();
    // m_wrap, this flag and the vertical policy change together, since layouts read the policy as
    // well as hasHeightForWidth.
    policy.setHeightForWidth(wrap == TextBlock::Wrap::words);
    // A fixed height would hold a wrapped text to its one-line height.
    policy.setVerticalPolicy(wrap == TextBlock::Wrap::words ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    setSizePolicy(policy);
    changed();
}

void TextLabel::setOverflow(TextBlock::Overflow overflow)
{
    m_overflow = overflow;
    changed();
}

void TextLabel::setDirectionRule(Direction rule)
{
    m_direction = rule;
    update();
}

void TextLabel::setLine(TextBlock::Line line, ColourRole colour)
{
    m_line = line;
    m_lineColour = colour;
    update();
}

void TextLabel::setTabularDigits(bool tabular)
{
    m_tabularDigits = tabular;
    changed();
}

void TextLabel::setUnbroken(QString run)
{
    m_unbroken = std::move(run);
    changed();
}

void TextLabel::setFormats(QList<QTextLayout::FormatRange> formats)
{
    m_formats = std::move(formats);
    // Background marks leave the size alone, so a repaint is enough. setText does not touch the
    // ranges: they apply to whatever text is held when drawing.
    update();
}

TextBlock TextLabel::block(const ThemeContext& context) const
{
    // The widget's own direction: the tree's, unless a view fixed it (key caps stay left to right).
    Qt::LayoutDirection direction = layoutDirection();
    // Only the content rule replaces the widget's direction, and leading alignment then follows
    // the text. The value rule keeps the row's direction and sets `isolated` below instead.
    if (m_direction == Direction::content)
        direction = BidiText::naturalDirection(m_text.toStdString()) == TextDirection::rightToLeft ? Qt::RightToLeft
                                                                                                   : Qt::LeftToRight;
    const TextSpec& spec = m_face.spec(context.lang);
    TextBlock::Options options {
        .alignment = m_alignment,
        .direction = direction,
        .wrap = m_wrap,
        .overflow = m_overflow,
        .lineSpacing = spec.lineSpacing(),
        .line = m_line,
        .lineColour = m_lineColour.resolve(context.palette()),
        .tabularDigits = m_tabularDigits,
        .isolated = m_direction == Direction::value,
        .unbroken = m_unbroken,
    };
    return TextBlock(m_text, m_face.font(context.lang), options, m_formats);
}

double TextLabel::firstBaseline() const
{
    return block(ThemeContext::of(this)).firstBaseline();
}

double TextLabel::drawnBaseline() const
{
    const TextBlock text = block(ThemeContext::of(this));
    // A wrapped text is drawn from the label's top, so neither centring nor a reference applies.
    if (m_wrap != TextBlock::Wrap::none)
        return text.firstBaseline();
    // The pointer clears itself when the reference is destroyed, and the label then centres again.
    if (m_baselineFrom != nullptr) {
        // The reference's top as seen from this label: tops at 10 and 14 in the window and a
        // reference baseline of 20 give 16. Both labels must be in the same window, and references
        // must not form a ring, since the call below follows them.
        const QPoint origin = m_baselineFrom->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
        return origin.y() + m_baselineFrom->drawnBaseline();
    }
    // The top is rounded down to a whole pixel before the ascent is added: 3.5 becomes 3.
    return std::floor(text.centredTop(height(), width())) + text.firstBaseline();
}

void TextLabel::setBaselineFrom(const TextLabel* reference)
{
    m_baselineFrom = reference;
    update();
}

QSize TextLabel::sizeHint() const
{
    const QSizeF natural = block(ThemeContext::of(this)).naturalSize();
    return {static_cast<int>(std::ceil(natural.width())), static_cast<int>(std::ceil(natural.height()))};
}

QSize TextLabel::minimumSizeHint() const
{
    const QSize natural = sizeHint();
    // A label that can cut or wrap may be squeezed to no width. A wrapped one also gives up its
    // minimum height, which depends on the width; a clipped one keeps its full size.
    if (m_overflow == TextBlock::Overflow::elideEnd || m_wrap == TextBlock::Wrap::words)
        return {0, m_wrap == TextBlock::Wrap::words ? 0 : natural.height()};
    return natural;
}

bool TextLabel::hasHeightForWidth() const
{
    return m_wrap == TextBlock::Wrap::words;
}

int TextLabel::heightForWidth(int width) const
{
    // A layout that centres the label asks with its own width, not the label's.
    width = std::min(width, maximumWidth());
    return static_cast<int>(std::ceil(block(ThemeContext::of(this)).sizeForWidth(width).height()));
}

void TextLabel::paintEvent(QPaintEvent*)
{
    const ThemeContext context = ThemeContext::of(this);
    QPainter painter(this);
    const TextBlock text = block(context);
    // A single line sits in the middle of a taller frame.
    QRectF area = rect();
    // draw wants the block's top, so the ascent is taken off the baseline again. Moving the top
    // also changes the rectangle's height, which draw does not read.
    if (m_wrap == TextBlock::Wrap::none)
        area.setTop(drawnBaseline() - text.firstBaseline());
    text.draw(painter, area, m_colour.resolve(context.palette()));
}

void TextLabel::changeEvent(QEvent* event)
{
    // The language selects the font and line spacing, so the size is renewed as well as the
    // colours.
    if (Themed::isContextChange(event))
        changed();
    QWidget::changeEvent(event);
}

void TextLabel::changed()
{
    updateGeometry();
    // Asked for separately, because a new text of the same size may cause no resize.
    update();
}

} // namespace zorvi::app
