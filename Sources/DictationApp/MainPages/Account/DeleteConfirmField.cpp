/*
 * Draws a rounded text field with a focus ring around a frameless NaturalTextField, which does the
 * editing. The focus look follows m_focused, which the owner sets through setFocused(), and not
 * the inner field's own focus. Colours take two paths: the painted parts read the palette at each
 * paint, while the inner field stores its colours and gets them from applyColours() on every show
 * and theme change.
 */
#include "MainPages/Account/DeleteConfirmField.h"

#include "Kit/Fields/NaturalTextField.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zorvi::app {

namespace {

constexpr double confirmFieldCorner = 8;
// The field's corner of 8 plus the ring's 3, so both curves share a centre.
constexpr double confirmRingCorner = 11;

} // namespace

DeleteConfirmField::DeleteConfirmField(QWidget* parent)
    : QWidget(parent)
    , m_field(new NaturalTextField)
{
    auto* row = new QHBoxLayout(this);
    // The ring's room, then 10 of padding inside the field.
    row->setContentsMargins(ring + 10, ring, ring + 10, ring);
    row->addWidget(m_field);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(14);
    m_field->setTextFont(mono);
    m_field->setFrame(false);
    m_field->setFixedDirection(Qt::LeftToRight);
    m_field->setFocusOnAppear(true);
    setLayoutDirection(Qt::LeftToRight);
    // 32 for the field and 3 for the ring above and below: 38 in all. The ring's room is kept even
    // without focus, so nothing moves when it appears.
    setFixedHeight(fieldHeight + 2 * ring);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DeleteConfirmField::setFocused(bool focused)
{
    if (m_focused == focused)
        return;
    m_focused = focused;
    update();
}

void DeleteConfirmField::paintEvent(QPaintEvent*)
{
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF field = QRectF(rect()).adjusted(ring, ring, -ring, -ring);
    if (m_focused) {
        QColor glow = palette.danger;
        glow.setAlphaF(context.isDark() ? 0.22F : 0.16F);
        QPainterPath outer;
        outer.addRoundedRect(QRectF(rect()), confirmRingCorner, confirmRingCorner);
        QPainterPath inner;
        inner.addRoundedRect(field, confirmFieldCorner, confirmFieldCorner);
        // The field's shape is cut out, so the translucent glow covers just the band around it.
        painter.fillPath(outer.subtracted(inner), glow);
    }
    QPainterPath shape;
    shape.addRoundedRect(field, confirmFieldCorner, confirmFieldCorner);
    painter.fillPath(shape, palette.surface);
    QPainterPath edge;
    // Moved in by half a pixel so that the line, 1 wide and centred on its path, stays inside the
    // field's bounds.
    edge.addRoundedRect(field.adjusted(0.5, 0.5, -0.5, -0.5), confirmFieldCorner, confirmFieldCorner);
    painter.strokePath(edge, QPen(m_focused ? palette.danger : palette.control, 1));
}

void DeleteConfirmField::applyColours()
{
    const Palette& palette = ThemeContext::of(this).palette();
    m_field->setTextColour(palette.text);
    m_field->setPlaceholderColour(palette.placeholder);
}

void DeleteConfirmField::showEvent(QShowEvent* event)
{
    applyColours();
    QWidget::showEvent(event);
}

void DeleteConfirmField::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event)) {
        applyColours();
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
