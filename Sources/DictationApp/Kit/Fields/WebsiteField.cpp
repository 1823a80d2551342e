/*
 * Wraps the application's text field in a box for web addresses, with a border and an outer ring
 * that show focus or an error. Edits and focus changes come up from the inner field as this
 * widget's own signals, while the owner sends text and state back down through the setters. The
 * margin around the box belongs to the widget and is kept for the ring, so the ring can come and
 * go without moving the layout.
 */
#include "Kit/Fields/WebsiteField.h"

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

constexpr int websiteBoxHeight = 32;
constexpr int websitePadding = 10;
constexpr double websiteCorner = 8;
// The box corner of 8 plus the ring width of 3, so both curves share a centre.
constexpr double websiteRingCorner = 11;
constexpr double websiteRingWidth = 3;

} // namespace

WebsiteField::WebsiteField(QWidget* parent)
    : QWidget(parent)
    , m_field(new NaturalTextField(this))
{
    // The field, its placeholder and its box read left to right in every language.
    setLayoutDirection(Qt::LeftToRight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(ringReach + websitePadding, ringReach, ringReach + websitePadding, ringReach);
    layout->addWidget(m_field);
    // The inner field chooses its direction from its content, so the direction set on this widget
    // is not enough: without this, Arabic text would turn it right to left.
    m_field->setFixedDirection(Qt::LeftToRight);
    m_field->setPlaceholder(QStringLiteral("portal.clientname.com"));
    setFixedHeight(websiteBoxHeight + 2 * ringReach);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(m_field);
    connect(m_field, &NaturalTextField::textTyped, this, &WebsiteField::textTyped);
    connect(m_field, &NaturalTextField::focusChanged, this, &WebsiteField::focusChanged);
    connect(m_field, &NaturalTextField::editingEnded, this, &WebsiteField::editingEnded);
    applyLook();
}

void WebsiteField::setBoundText(const QString& text)
{
    m_field->setBoundText(text);
}

void WebsiteField::setHasError(bool hasError)
{
    if (hasError == m_hasError)
        return;
    m_hasError = hasError;
    update();
}

// Sets only the look and does not move the keyboard focus. The inner field's focus changes are
// passed on as a signal, and the ring follows the value given here.
void WebsiteField::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    update();
}

QSize WebsiteField::sizeHint() const
{
    return {240, websiteBoxHeight + 2 * ringReach};
}

QSize WebsiteField::minimumSizeHint() const
{
    return {2 * (ringReach + websitePadding) + 20, websiteBoxHeight + 2 * ringReach};
}

void WebsiteField::applyLook()
{
    const Palette& palette = ThemeContext::of(this).palette();
    // Readex Pro at 14 (Qt falls back to the system font where it is missing).
    m_field->setTextFont(Typography::readexPro(14, FontWeight::regular));
    m_field->setTextColour(palette.text);
    m_field->setPlaceholderColour(palette.placeholder);
}

void WebsiteField::paintEvent(QPaintEvent*)
{
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(ringReach, ringReach, -ringReach, -ringReach);
    QPainterPath shape;
    shape.addRoundedRect(box, websiteCorner, websiteCorner);
    painter.fillPath(shape, palette.surface);
    // An error outranks focus, here and for the ring below, so a faulty field stays marked while
    // the user corrects it.
    const QColor border = m_hasError ? palette.danger : m_focused ? palette.accent : palette.control;
    QPainterPath edge;
    edge.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), websiteCorner - 0.5, websiteCorner - 0.5);
    painter.strokePath(edge, QPen(border, 1));

    QColor ring = Qt::transparent;
    if (m_hasError) {
        ring = palette.danger;
        ring.setAlphaF(context.isDark() ? 0.22F : 0.16F);
    } else if (m_focused) {
        ring = palette.focusRing;
    }
    // With neither state set the colour is still transparent, and the ring is skipped.
    if (ring.alpha() == 0)
        return;
    // The ring's stroke lies inside its outline, which reaches 3 beyond the box.
    const double half = websiteRingWidth / 2;
    QPainterPath ringPath;
    // The stroke is centred on this path, so an inset of 1.5 makes it cover the outermost 3 units
    // of the widget; the corner becomes 9.5 to match.
    ringPath.addRoundedRect(
        QRectF(rect()).adjusted(half, half, -half, -half), websiteRingCorner - half, websiteRingCorner - half);
    QPainterPath ringArea = QPainterPathStroker(QPen(ring, websiteRingWidth)).createStroke(ringPath);
    // The ring colour can be translucent. Cutting the box out of its area keeps it from tinting
    // the surface or the border where the two would overlap at the corners.
    painter.fillPath(ringArea.subtracted(shape), ring);
}

void WebsiteField::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event) || event->type() == QEvent::ParentChange) {
        applyLook();
        // The border and ring colours are read while painting, so they need a repaint besides the
        // new look of the inner field.
        update();
    }
    QWidget::changeEvent(event);
}

void WebsiteField::showEvent(QShowEvent* event)
{
    applyLook();
    QWidget::showEvent(event);
}

} // namespace zorvi::app
