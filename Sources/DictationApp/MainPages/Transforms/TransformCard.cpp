/*
 * Lays out a card's title row and content inside a QAbstractButton and paints its rounded surface.
 * Whether an action was given decides, once in the constructor, if the card takes clicks and focus
 * or is a passive panel.
 */
#include "MainPages/Transforms/TransformCard.h"

#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "MainPages/Transforms/MiniKeyCaps.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zorvi::app {

TransformCard::TransformCard(QString name, QStringList chordCaps, bool highlighted, std::function<void()> action,
    QWidget* content, QWidget* parent)
    : QAbstractButton(parent)
    , m_action(std::move(action))
    , m_highlighted(highlighted)
    , m_name(new TextLabel(name, TextFace::fixed(14, 15.5, FontWeight::semibold), ColourRole::of(&Palette::text)))
{
    setText(name);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (m_action) {
        setAccessibleName(name);
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [this] { m_action(); });
    } else {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_name->setOverflow(TextBlock::Overflow::elideEnd);
    // The name's own width does not count, so a long name is cut instead of widening the card.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    // The strut keeps the card at least its height; a taller content makes it taller.
    auto* frame = new QHBoxLayout(this);
    frame->setContentsMargins(12, 12, 12, 12);
    // In a horizontal layout a strut sets the least height: 132 - 24 = 108, and the margins of 12
    // above and below bring it back to 132.
    frame->addStrut(minimumCardHeight - 2 * 12);
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    frame->addLayout(column, 1);
    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    title->addWidget(m_name, 1);
    if (!chordCaps.isEmpty())
        title->addWidget(new MiniKeyCaps(std::move(chordCaps)), 0, Qt::AlignVCenter);
    column->addLayout(title);
    if (content != nullptr) {
        // Clicks on the content must reach the card, so controls inside the content get no mouse
        // input.
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(content, 1);
    }
}

void TransformCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Palette& palette = ThemeContext::of(this).palette();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    painter.fillPath(shape, palette.window);
    painter.setPen(QPen(m_highlighted ? palette.accent : palette.divider, 1));
    painter.drawPath(shape);
}

} // namespace zorvi::app
