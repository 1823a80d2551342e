/*
 * Wraps the application's text field in a painted box. Text, placeholder and focus requests go to
 * the inner field, while the box paints its own surface and edge from the theme and the error
 * flag. Fonts and colours are pushed into the inner field by applyLook(), which runs at
 * construction, on show and when the context or parent changes.
 */
#include "Kit/Fields/QField.h"

#include "Kit/Fields/NaturalTextField.h"
#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zorvi::app {

namespace {

constexpr int qfieldHeight = 32;
constexpr int qfieldPadding = 10;
constexpr double qfieldCorner = 8;

} // namespace

QField::QField(QString placeholder, QWidget* parent)
    : QWidget(parent)
    , m_field(new NaturalTextField(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(qfieldPadding, 0, qfieldPadding, 0);
    layout->addWidget(m_field);
    m_field->setPlaceholder(placeholder);
    setFixedHeight(qfieldHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Focus given to the box lands in the inner field, so callers can treat the two as one.
    setFocusProxy(m_field);
    applyLook();
}

void QField::setBoundText(const QString& text)
{
    m_field->setBoundText(text);
}

void QField::setHasError(bool hasError)
{
    if (hasError == m_hasError)
        return;
    m_hasError = hasError;
    update();
}

void QField::setFocusOnAppear(bool focus)
{
    m_field->setFocusOnAppear(focus);
}

QSize QField::sizeHint() const
{
    return {200, qfieldHeight};
}

QSize QField::minimumSizeHint() const
{
    // Both paddings plus 20 for text: 40 wide at least.
    return {2 * qfieldPadding + 20, qfieldHeight};
}

void QField::applyLook()
{
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    m_field->setTextFont(Typography::readexPro(context.lang == Lang::ar ? 15.5 : 14, FontWeight::regular));
    m_field->setTextColour(palette.text);
    m_field->setPlaceholderColour(palette.textMuted);
}

void QField::paintEvent(QPaintEvent*)
{
    const Palette& palette = ThemeContext::of(this).palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), qfieldCorner, qfieldCorner);
    painter.fillPath(box, palette.surface);
    QPainterPath edge;
    // Half a pixel inwards, the 1-wide line covers whole pixels and is not cut at the widget's
    // edge. The corner shrinks by the same half, to 7.5, to stay parallel to the fill.
    edge.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), qfieldCorner - 0.5, qfieldCorner - 0.5);
    painter.strokePath(edge, QPen(m_hasError ? palette.danger : palette.control, 1));
}

void QField::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event) || event->type() == QEvent::ParentChange)
        applyLook();
    QWidget::changeEvent(event);
}

void QField::showEvent(QShowEvent* event)
{
    // The context may have changed since the constructor read it.
    applyLook();
    QWidget::showEvent(event);
}

} // namespace zorvi::app
