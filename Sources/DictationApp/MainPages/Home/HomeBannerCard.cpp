/*
 * Builds a card with a face at the leading side, a column of texts in the middle and, when given,
 * a button after them. All the work happens in the constructor, which reads the parts once. A part
 * that is absent gets no widget, so its accessor keeps returning null. The close button is made in
 * every case and is pinned over the card, outside the row layout.
 */
#include "MainPages/Home/HomeBannerCard.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "MainPages/Home/FaceTile.h"
#include "MainPages/Home/HomeControls.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvi::app {

HomeBannerCard::HomeBannerCard(Parts parts, QWidget* parent)
    : RoundedBox(ColourRole::of(&Palette::bannerBg), 14, parent)
{
    setOutline(ColourRole::of(&Palette::bannerLine), 1);
    // The trailing padding makes room for the pinned close button: 10 of inset plus 26 of button
    // is 36, which leaves 8 before the content begins.
    setPadding({.leading = 12, .top = 12, .trailing = 44, .bottom = 12});
    setMinimumHeight(104);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(16);
    row->addWidget(new FaceTile(80, 12), 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    if (!parts.title.isEmpty()) {
        auto* title = new TextLabel(parts.title,
            TextFace {
                .english = {.size = 15, .weight = FontWeight::semibold, .line = 21},
                .arabic = {.size = 16, .weight = FontWeight::semibold, .line = 22.4},
            },
            ColourRole::of(&Palette::text));
        title->setWrap(TextBlock::Wrap::words);
        texts->addWidget(title);
    }
    // Without a title the message stands in as the headline, so it takes the medium weight and the
    // main text colour.
    auto* message = new TextLabel(parts.message,
        TextFace::fixed(14, 15.5, parts.title.isEmpty() ? FontWeight::medium : FontWeight::regular),
        ColourRole::of(parts.title.isEmpty() ? &Palette::text : &Palette::textSecondary));
    message->setWrap(TextBlock::Wrap::words);
    texts->addWidget(message);
    if (parts.link) {
        m_link = HomeControls::link(parts.link->title, TextFace::fixed(12.5, 14, FontWeight::semibold),
            ColourRole::of(&Palette::accentInk), parts.link->action);
        texts->addWidget(m_link, 0, Qt::AlignLeading);
    }
    auto* textBox = new QWidget;
    textBox->setLayout(texts);
    texts->setContentsMargins(0, 0, 0, 0);
    row->addWidget(textBox, 1, Qt::AlignVCenter);

    if (parts.action) {
        auto* button = new AppButton(parts.action->title, {.kind = AppButtonStyle::Kind::primary, .height = 32});
        // The handler holds its own copy of the action, because `parts` ends with the constructor;
        // an empty action makes the click do nothing.
        connect(button, &QAbstractButton::clicked, this, [action = parts.action->action] {
            if (action)
                action();
        });
        m_action = button;
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    m_close = HomeControls::closeButton(parts.closeLabel, parts.onClose);
    HomeControls::pinToTopTrailing(this, m_close);
}

} // namespace zorvi::app
