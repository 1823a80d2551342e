/*
 * Lays out a window of share cards in one centred row and turns presses on it into calls on the
 * shared model. refresh rebuilds the card widgets from the model, place positions them, and the
 * mouse handlers only report a tap or a drag back, so a changed selection shows once refresh runs
 * again. m_cards and m_positions run in parallel: an index found in one is valid in the other.
 */
#include "Share/ShareStripView.h"

#include "SettingsStore/ShareRequest.h"
#include "Share/ShareCardView.h"

#include <QMouseEvent>
#include <cmath>

namespace zorvi::app {

ShareStripView::ShareStripView(std::shared_ptr<ShareRequest> model, QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(model))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("cards"));
}

QSize ShareStripView::sizeHint() const
{
    return {static_cast<int>(selectedSide), static_cast<int>(selectedSide)};
}

QSize ShareStripView::minimumSizeHint() const
{
    return sizeHint();
}

void ShareStripView::refresh(bool dark)
{
    // The old cards are children of this widget and would stay visible if only the list were
    // cleared.
    for (ShareCardView* card : m_cards)
        delete card;
    m_cards.clear();
    m_positions.clear();
    const ShareStrip::Range window = m_model->window();
    const Lang lang = m_model->lang();
    // The range is half-open: the card at upper itself is not shown.
    for (int position = window.lower; position < window.upper; ++position) {
        const bool selected = position == m_model->index();
        auto* card = new ShareCardView(m_model->deck().cards[static_cast<std::size_t>(position)],
            {.lang = lang,
                .dark = dark,
                .side = selected ? selectedSide : otherSide,
                .rounded = true,
                .selected = selected},
            this);
        // The strip decides what a press on a card means.
        card->setAttribute(Qt::WA_TransparentForMouseEvents);
        card->setOpacity(selected ? 1.0 : otherOpacity);
        card->show();
        m_cards.push_back(card);
        m_positions.push_back(position);
    }
    place();
}

void ShareStripView::resizeEvent(QResizeEvent*)
{
    place();
}

void ShareStripView::place()
{
    double total = 0;
    for (const ShareCardView* card : m_cards)
        total += card->look().side;
    // Cards of 105, 260 and 105 with two gaps of 12 make 494, so in a strip 600 wide the row
    // starts at x = 53. An empty row counts no gaps.
    total += spacing * std::max<double>(0, static_cast<double>(m_cards.size()) - 1);
    // Centred as a row; in Arabic the first card sits at the right.
    double x = std::round((width() - total) / 2);
    const bool rightToLeft = m_model->lang() == Lang::ar;
    for (std::size_t index = 0; index < m_cards.size(); ++index) {
        ShareCardView* card = m_cards[rightToLeft ? m_cards.size() - 1 - index : index];
        const double side = card->look().side;
        card->move(static_cast<int>(x), static_cast<int>(std::round((height() - side) / 2)));
        x += side + spacing;
    }
}

void ShareStripView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    m_pressedAt = event->globalPosition();
}

void ShareStripView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    const QPointF travel = event->globalPosition() - m_pressedAt;
    // The straight-line distance counts: 12 across and 16 down is exactly 20 and already a drag.
    if (std::hypot(travel.x(), travel.y()) >= dragStart) {
        m_model->dragEnded(travel.x(), travel.y());
        return;
    }
    // A tap between the cards or beside them selects nothing.
    for (std::size_t index = 0; index < m_cards.size(); ++index) {
        if (m_cards[index]->geometry().contains(event->position().toPoint())) {
            m_model->select(m_positions[index]);
            return;
        }
    }
}

} // namespace zorvi::app
