/*
 * Paints a round button whose picture depends on the phase given at construction, while highlight,
 * menu state and countdown are read from the model at each paint. Clicks and hover are written
 * back to the model. The ring's timer only triggers repaints, and followCountdown is the one place
 * that starts it. Nothing here subscribes to the model, so whoever changes the countdown must call
 * followCountdown.
 */
#include "IndicatorPanel/Pills/StyleButton.h"

#include "IndicatorPanel/Look/GlyphView.h"
#include "IndicatorPanel/Look/IndicatorGlyphs.h"
#include "IndicatorPanel/Look/Ink.h"
#include "IndicatorPanel/Look/Spinner.h"
#include "Interface/L10n.h"
#include "Kit/Controls/PointerLink.h"
#include "Kit/Drawing/Pill.h"
#include "Models/IndicatorModelObject.h"
#include "QtSupport/LocalText.h"

#include <QMouseEvent>
#include <QPainter>

namespace zorvi::app {

StyleButton::StyleButton(IndicatorModelObject& model, ChipPhase phase, Now now, QWidget* parent)
    : PillWidget(PillOutline {}, parent)
    , m_model(model)
    , m_phase(std::move(phase))
    , m_now(std::move(now))
{
    setHairline(1, 0.5);
    setFixedSize(28, 28);
    setLayoutDirection(Qt::LeftToRight);
    setToolTip(localText(K::changeStyle, model.model().lang()));
    setAccessibleName(toolTip());
    pointerLink(this);
    if (m_phase.kind() == ChipPhase::Kind::rewriting) {
        // The spinner is added here and never removed, since m_phase is not reassigned: another
        // phase takes another button.
        auto* spinner = new Spinner(m_now, this);
        spinner->move(8, 8);
    }
    m_ring.setInterval(33);
    connect(&m_ring, &QTimer::timeout, this, [this] { update(); });
}

bool StyleButton::highlighted() const
{
    const IndicatorModel& model = m_model.model();
    // An open menu keeps the highlight after the pointer has left.
    return model.styleButton().isOpen || (model.hover() && model.hover()->isStyleButton());
}

void StyleButton::followCountdown()
{
    const bool runs
        = isVisible() && m_phase.kind() == ChipPhase::Kind::ready && m_model.model().styleButton().timer.isRunning();
    // Starting an active QTimer restarts its interval, so frequent calls would keep putting off
    // the next tick.
    if (runs && !m_ring.isActive())
        m_ring.start();
    else if (!runs)
        m_ring.stop();
    // Runs after a stop as well, so the ring's final state gets painted.
    update();
}

void StyleButton::paintRing(QPainter& painter)
{
    // The pen is 2 wide and centred on this ellipse, so the stroke covers the band from 1 to 3
    // inside the edge.
    const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
    painter.setPen(QPen(Ink::white(0.09), 2, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring);
    // At zero or below only the faint track remains.
    const double fraction = m_model.model().chipsFraction(m_now());
    if (fraction <= 0)
        return;
    painter.setPen(QPen(Ink::rec(), 2, Qt::SolidLine, Qt::RoundCap));
    // From twelve o'clock, clockwise, shrinking back towards it as time runs out.
    painter.drawArc(ring, 90 * 16, -static_cast<int>(fraction * 360 * 16));
}

void StyleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (highlighted()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Ink::controlStrong());
        painter.drawEllipse(QRectF(rect()));
    }
    switch (m_phase.kind()) {
    case ChipPhase::Kind::switched:
        GlyphView::stroke(painter, IndicatorGlyphs::check, QRectF(7.5, 7.5, 13, 13),
            {.frame = 13, .lineWidth = 91.0 / 60, .colour = Pill::done()});
        break;
    case ChipPhase::Kind::ready:
        GlyphView::stroke(painter, IndicatorGlyphs::wand, QRectF(6.5, 6.5, 15, 15),
            {.frame = 15,
                .lineWidth = 1.1875,
                .colour = m_model.model().styleButton().isOpen ? Ink::accentText() : Ink::text()});
        paintRing(painter);
        break;
    case ChipPhase::Kind::rewriting:
        // Nothing to draw: the spinner is a child widget and paints itself.
        break;
    }
}

void StyleButton::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press makes Qt send the matching release here too, which is where the click is
    // decided.
    event->accept();
}

void StyleButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the circle of radius 14 does nothing, so dragging off the button cancels
    // the click. The corner point (3, 3) gives 121 + 121 = 242, more than 196.
    const QPointF offset = event->position() - QPointF(14, 14);
    if (event->button() == Qt::LeftButton && offset.x() * offset.x() + offset.y() * offset.y() <= 14 * 14)
        m_model.model().toggleStyleMenu();
}

void StyleButton::enterEvent(QEnterEvent* event)
{
    m_model.model().setHover(PillHover::styleButton(), true);
    PillWidget::enterEvent(event);
}

void StyleButton::leaveEvent(QEvent* event)
{
    m_model.model().setHover(PillHover::styleButton(), false);
    PillWidget::leaveEvent(event);
}

void StyleButton::showEvent(QShowEvent* event)
{
    PillWidget::showEvent(event);
    // The widget already counts as visible here, so a countdown that began while it was hidden
    // gets its ticks now.
    followCountdown();
}

void StyleButton::hideEvent(QHideEvent* event)
{
    m_ring.stop();
    PillWidget::hideEvent(event);
}

} // namespace zorvi::app
