/*
 * Draws a key's name on a cap and sizes the widget from that same text. block() builds the text
 * for both sizeHint and paintEvent, so the measured name and the painted one cannot differ. The
 * font is picked with the context's language, so a context change may alter the width as well as
 * the colours.
 */
#include "Kit/Controls/KeyCapView.h"

#include "Kit/Text/TextBlock.h"
#include "Kit/Text/TextFace.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zorvi::app {

namespace {

constexpr double keyCapPadding = 9;
constexpr double keyCapHeight = 26;
constexpr double keyCapCorner = 6;
// The cap's lower edge shows below it: the widget keeps room for it.
constexpr double keyCapEdge = 1;

} // namespace

KeyCapView::KeyCapView(QString text, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

TextBlock KeyCapView::block(const ThemeContext& context) const
{
    // Key names read left to right in either language.
    return TextBlock(m_text, TextFace::fixed(12.5, 13.5, FontWeight::medium).font(context.lang),
        {.alignment = Qt::AlignHCenter, .direction = Qt::LeftToRight});
}

QSize KeyCapView::sizeHint() const
{
    // Rounded up so that the name keeps its full natural width: a name 30.2 wide needs 48.2 with
    // its padding and gets 49 px.
    const double width = block(ThemeContext::of(this)).naturalSize().width() + 2 * keyCapPadding;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(keyCapHeight + keyCapEdge)};
}

QSize KeyCapView::minimumSizeHint() const
{
    return sizeHint();
}

void KeyCapView::paintEvent(QPaintEvent*)
{
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF cap(0, 0, width(), keyCapHeight);
    QPainterPath edge;
    // The edge is the cap's own shape moved down by 1: it spans 1 to 27 and the face, painted
    // after it, 0 to 26, so the lowest pixel row is left to the edge.
    edge.addRoundedRect(cap.translated(0, keyCapEdge), keyCapCorner, keyCapCorner);
    painter.fillPath(edge, palette.control);
    QPainterPath face;
    face.addRoundedRect(cap, keyCapCorner, keyCapCorner);
    painter.fillPath(face, palette.secondaryFill);
    QPainterPath outline;
    outline.addRoundedRect(cap.adjusted(0.5, 0.5, -0.5, -0.5), keyCapCorner - 0.5, keyCapCorner - 0.5);
    painter.strokePath(outline, QPen(palette.control, 1));
    const TextBlock text = block(context);
    const double textHeight = text.naturalSize().height();
    // Centred in the cap's 26 px, not the widget's 27, or the room for the edge would push the
    // name down.
    text.draw(painter, QRectF(0, text.centredTop(keyCapHeight, width()), width(), textHeight), palette.text);
}

void KeyCapView::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event)) {
        // The size policy is fixed, so the layout has to be told to read sizeHint again; a repaint
        // alone would draw the new text at the old width.
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
