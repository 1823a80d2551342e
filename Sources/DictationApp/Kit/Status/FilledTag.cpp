/*
 * Measures and paints a short text on a rounded fill. Size and painting both go through
 * filledTagBlock, which builds the text anew from the current theme context, so what is drawn
 * matches what was measured and no cached font or colour can go stale.
 */
#include "Kit/Status/FilledTag.h"

#include "Kit/Text/TextBlock.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zorvi::app {

namespace {

TextBlock filledTagBlock(const QString& text, const FilledTag::Look& look, const ThemeContext& context)
{
    TextBlock::Options options;
    options.direction = context.direction();
    options.alignment = Qt::AlignHCenter;
    QFont font = look.face.font(context.lang);
    if (look.family)
        font.setFamily(*look.family);
    return TextBlock(text, font, options);
}

} // namespace

FilledTag::FilledTag(QString text, Look look, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_look(std::move(look))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize FilledTag::sizeHint() const
{
    const QSizeF text = filledTagBlock(m_text, m_look, ThemeContext::of(this)).naturalSize();
    // A fixed height replaces both the text's height and vPadding. Rounding up keeps fractions
    // from cutting the text: a width of 41.3 with hPadding 9 gives 59.3, so 60.
    const double height = m_look.height.value_or(text.height() + 2 * m_look.vPadding);
    return {static_cast<int>(std::ceil(text.width() + 2 * m_look.hPadding)), static_cast<int>(std::ceil(height))};
}

QSize FilledTag::minimumSizeHint() const
{
    return sizeHint();
}

void FilledTag::paintEvent(QPaintEvent*)
{
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_look.corner, m_look.corner);
    painter.fillPath(shape, m_look.fill.resolve(palette));
    const TextBlock block = filledTagBlock(m_text, m_look, context);
    const double textHeight = block.naturalSize().height();
    block.draw(painter, QRectF(0, (height() - textHeight) / 2, width(), textHeight), m_look.text.resolve(palette));
}

void FilledTag::changeEvent(QEvent* event)
{
    // The font depends on the context's language, so the natural size may change and the layout
    // has to ask for sizeHint again.
    if (Themed::isContextChange(event))
        updateGeometry();
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
