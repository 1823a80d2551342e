/*
 * Makes the clickable controls that the home page's cards share and keeps a button in a card's
 * corner. Each factory wraps its content in a plain button, names it for accessibility and
 * connects the click to a callback that may be empty. The button is returned without a parent, so
 * the caller has to place it in a layout or pin it. Pinning bypasses layouts: an event filter on
 * the card sets the button's geometry again when the card changes.
 */
#include "MainPages/Home/HomeControls.h"

#include "Kit/Controls/PointerLink.h"
#include "Kit/Controls/UndimmedPlainButton.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QObject>

namespace zorvi::app::HomeControls {

namespace {

// Moves its button to the card's top trailing corner whenever the card changes size or direction.
class CornerPin final : public QObject {
public:
    // The pin is a child of the card, so it needs no other owner and ends with it. It holds a
    // plain pointer to the button, which therefore has to live as long as the card.
    CornerPin(QWidget* card, QWidget* button)
        : QObject(card)
        , m_card(card)
        , m_button(button)
    {
        card->installEventFilter(this);
        place();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Show is handled too, so the position is worked out afresh from the size and direction
        // the card has when it appears.
        if (watched == m_card
            && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange
                || event->type() == QEvent::Show))
            place();
        // The event is only observed; returning true would keep the card from handling its own
        // resize.
        return false;
    }

private:
    void place()
    {
        constexpr int inset = 10;
        const QSize size = m_button->sizeHint();
        // For a card 600 wide and a button 26 wide, x is 600 - 10 - 26 = 564 from left to right,
        // and 10 from right to left.
        const int x = m_card->layoutDirection() == Qt::RightToLeft ? inset : m_card->width() - inset - size.width();
        m_button->setGeometry(x, inset, size.width(), size.height());
        // Siblings created later would otherwise lie over the button and take its clicks.
        m_button->raise();
    }

    QWidget* m_card;
    QWidget* m_button;
};

} // namespace

QAbstractButton* link(const QString& title, TextFace face, ColourRole colour, std::function<void()> action)
{
    auto* button = new UndimmedPlainButton(new TextLabel(title, face, colour));
    button->setAccessibleName(title);
    pointerLink(button);
    // The button is also the connection's context, so the stored action is released with it.
    QObject::connect(button, &QAbstractButton::clicked, button, [action = std::move(action)] {
        if (action)
            action();
    });
    return button;
}

QAbstractButton* chevronLink(const QString& title, TextFace face, std::function<void()> action)
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new TextLabel(title, face, ColourRole::of(&Palette::accentInk)));
    auto* chevron = new SymbolView("chevron.right", 9, ColourRole::of(&Palette::accentInk));
    // Symbols do not turn with the layout direction, so the Arabic one is named separately.
    chevron->setArabicSymbol("chevron.left");
    row->addWidget(chevron);
    row->addStretch(1);
    auto* button = new UndimmedPlainButton(content);
    button->setAccessibleName(title);
    pointerLink(button);
    QObject::connect(button, &QAbstractButton::clicked, button, [action = std::move(action)] {
        if (action)
            action();
    });
    return button;
}

QAbstractButton* symbolButton(const std::string& symbol, double symbolSize, double side, ColourRole colour,
    const QString& label, std::function<void()> action)
{
    auto* face = new QWidget;
    auto* centre = new QHBoxLayout(face);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(new SymbolView(symbol, symbolSize, colour), 0, Qt::AlignCenter);
    // A fractional side is cut to whole pixels, the same way for the face and the button, so that
    // the two keep matching.
    face->setFixedSize(static_cast<int>(side), static_cast<int>(side));
    auto* button = new UndimmedPlainButton(face);
    button->setFixedSize(static_cast<int>(side), static_cast<int>(side));
    button->setAccessibleName(label);
    button->setToolTip(label);
    QObject::connect(button, &QAbstractButton::clicked, button, [action = std::move(action)] {
        if (action)
            action();
    });
    return button;
}

QAbstractButton* closeButton(const QString& label, std::function<void()> action)
{
    return symbolButton("xmark", 10.5, 26, ColourRole::of(&Palette::textMuted), label, std::move(action));
}

void pinToTopTrailing(QWidget* card, QWidget* button)
{
    // The parent has to be set first, because the pin places the button in the card's coordinates
    // as soon as it is constructed.
    button->setParent(card);
    new CornerPin(card, button);
}

} // namespace zorvi::app::HomeControls
