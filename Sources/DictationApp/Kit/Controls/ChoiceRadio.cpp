/*
 * Paints a radio mark from a selected flag and a size fixed at construction; a change of the flag
 * or of the theme context only asks for a repaint, as each paint looks up its colours afresh.
 */
#include "Kit/Controls/ChoiceRadio.h"

#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

namespace zorvi::app {

ChoiceRadio::ChoiceRadio(bool selected, double size, QWidget* parent)
    : QWidget(parent)
    , m_selected(selected)
    , m_size(size)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
}

void ChoiceRadio::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize ChoiceRadio::sizeHint() const
{
    // A fractional size is rounded up so that the circle is not cut: 17.5 gives an 18 px square,
    // in which paintEvent centres the circle with 0.25 px to spare on each side.
    const int side = static_cast<int>(std::ceil(m_size));
    return {side, side};
}

void ChoiceRadio::paintEvent(QPaintEvent*)
{
    const Palette& palette = ThemeContext::of(this).palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame((width() - m_size) / 2, (height() - m_size) / 2, m_size, m_size);
    // The ring is stroked inside the frame.
    const double ring = m_selected ? 2.0 : 1.5;
    painter.setPen(QPen(m_selected ? palette.accent : palette.control, ring));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the path, so moving the path in by half the ring's width keeps the
    // outer diameter at m_size in both states.
    painter.drawEllipse(frame.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
    if (!m_selected)
        return;
    const double dot = m_size * 0.5;
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.accent);
    painter.drawEllipse(QRectF(frame.center().x() - dot / 2, frame.center().y() - dot / 2, dot, dot));
}

void ChoiceRadio::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event))
        update();
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
