/*
 * Draws a button from a style, a title and an optional symbol, and derives its size from the same
 * parts. sizeHint and paintEvent both go through titleBlock and symbolSide, so what is measured is
 * what gets drawn; a change to the label's look belongs in those helpers. Colours stay as roles
 * until painting, where they are resolved against the current palette. Setters that affect the
 * size call updateGeometry besides update, while the opacity only needs a repaint.
 */
#include "Kit/Controls/AppButton.h"

#include "Kit/Drawing/SystemSymbol.h"
#include "Kit/Text/TextBlock.h"
#include "Kit/Text/Typography.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zorvi::app {

namespace {

constexpr double appButtonCorner = 8;
constexpr double appButtonSymbolGap = 6;

ColourRole appButtonNone()
{
    return ColourRole::always(Qt::transparent);
}

} // namespace

AppButton::AppButton(QString title, AppButtonStyle style, QWidget* parent)
    : QAbstractButton(parent)
    , m_style(style)
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
}

void AppButton::setStyle(AppButtonStyle style)
{
    m_style = style;
    updateGeometry();
    update();
}

void AppButton::setSymbol(std::string symbol)
{
    m_symbol = std::move(symbol);
    updateGeometry();
    update();
}

AppButton::KindColours AppButton::colours(AppButtonStyle::Kind kind)
{
    using Kind = AppButtonStyle::Kind;
    const ColourRole white = ColourRole::always(Qt::white);
    switch (kind) {
    case Kind::primary:
        return {white, ColourRole::of(&Palette::accent), ColourRole::of(&Palette::accentPressed), appButtonNone()};
    case Kind::secondary:
        return {ColourRole::of(&Palette::text), ColourRole::of(&Palette::secondaryFill),
            ColourRole::of(&Palette::fieldQuiet), ColourRole::of(&Palette::control)};
    case Kind::quiet:
        return {ColourRole::of(&Palette::accentInk), appButtonNone(), ColourRole::of(&Palette::fieldQuiet),
            appButtonNone()};
    case Kind::destructive:
        return {ColourRole::of(&Palette::dangerInk), appButtonNone(), ColourRole::of(&Palette::fieldQuiet),
            appButtonNone()};
    case Kind::danger:
        return {white, ColourRole::of(&Palette::danger), ColourRole::of(&Palette::dangerInk), appButtonNone()};
    case Kind::linkedIn:
        return {white, ColourRole::of(&Palette::linkedIn), ColourRole::of(&Palette::linkedInPressed), appButtonNone()};
    }
    // Reached only for a value outside the enumerators. With no default label in the switch,
    // compilers can warn when a new kind lacks its colours.
    return {};
}

TextBlock AppButton::titleBlock(const ThemeContext& context) const
{
    const TextSpec spec = Typography::spec(TextStyle::button, context.lang);
    return TextBlock(text(), Typography::font(TextStyle::button, context.lang),
        {.alignment = Qt::AlignLeading, .direction = layoutDirection(), .lineSpacing = spec.lineSpacing()});
}

double AppButton::symbolSide(const ThemeContext& context) const
{
    // The symbol is a square as large as the title's font size; 0 means there is none, and both
    // callers test for that.
    return m_symbol.empty() ? 0.0 : Typography::spec(TextStyle::button, context.lang).size;
}

QSize AppButton::sizeHint() const
{
    const ThemeContext context = ThemeContext::of(this);
    const double symbol = symbolSide(context);
    const double label = titleBlock(context).naturalSize().width();
    double width = label + 2 * m_style.padding();
    // The gap counts only between a symbol and a title. A title 50 wide with padding 14 and a
    // symbol of 13 gives 50 + 28 + 13 + 6 = 97.
    if (symbol > 0)
        width += symbol + (text().isEmpty() ? 0 : appButtonSymbolGap);
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::lround(m_style.height))};
}

QSize AppButton::minimumSizeHint() const
{
    return sizeHint();
}

void AppButton::setOpacity(double opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    update();
}

void AppButton::paintEvent(QPaintEvent*)
{
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    const KindColours kind = colours(m_style.kind);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);

    const QRectF frame = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(frame, appButtonCorner, appButtonCorner);
    painter.fillPath(shape, (isDown() ? kind.pressed : kind.background).resolve(palette));
    const QColor outline = kind.outline.resolve(palette);
    // A clear outline is skipped. A visible one is 1 wide and centred on its path, so the path
    // moves in by 0.5 and its corner shrinks to 7.5; otherwise half the line would be cut off at
    // the widget's edge.
    if (outline.alpha() > 0) {
        QPainterPath edge;
        edge.addRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), appButtonCorner - 0.5, appButtonCorner - 0.5);
        painter.strokePath(edge, QPen(outline, 1));
    }

    // The label: symbol and title, centred as one group in the frame.
    const QColor foreground = kind.foreground.resolve(palette);
    const TextBlock title = titleBlock(context);
    const QSizeF label = title.naturalSize();
    const double symbol = symbolSide(context);
    const double gap = symbol > 0 && !text().isEmpty() ? appButtonSymbolGap : 0;
    const double groupWidth = symbol + gap + label.width();
    // In a frame 120 wide, symbol 13, gap 6 and title 50 make a group of 69 and a start of 25.5.
    // Left to right the symbol is at 25.5 and the title at 44.5; right to left the title is at
    // 25.5 and the symbol at 120 - 25.5 - 13 = 81.5.
    const double start = (frame.width() - groupWidth) / 2;
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // The symbol leads: at the left in English, at the right in Arabic.
    const double symbolX = rightToLeft ? frame.width() - start - symbol : start;
    const double titleX = rightToLeft ? start : start + symbol + gap;
    if (symbol > 0) {
        const QRectF box(symbolX, (frame.height() - symbol) / 2, symbol, symbol);
        SystemSymbol::paint(painter, box, m_symbol, foreground);
    }
    // Rounded so that the title starts at a whole vertical position. centredTop gets the same
    // width as the rectangle drawn into, one more than the title's own, so both work from one
    // measure.
    const double titleY = std::round(title.centredTop(frame.height(), label.width() + 1));
    title.draw(painter, QRectF(titleX, titleY, label.width() + 1, label.height()), foreground);
}

void AppButton::changeEvent(QEvent* event)
{
    // The language picks the font, so a context change can alter the width as well as the colours.
    if (Themed::isContextChange(event)) {
        updateGeometry();
        update();
    }
    QAbstractButton::changeEvent(event);
}

} // namespace zorvi::app
