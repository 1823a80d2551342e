/*
 * Builds a rounded card with a lock tile on the leading side and, beside it, a wrapping line of
 * text above a link. All of it happens in the constructor: the caller's callback moves into the
 * link, and the layouts then place the widgets.
 */
#include "MainPages/Home/HistoryOffCard.h"

#include "Kit/Drawing/SymbolTile.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "MainPages/Home/HomeControls.h"
#include "QtSupport/LocalText.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvi::app {

HistoryOffCard::HistoryOffCard(Lang lang, std::function<void()> open, QWidget* parent)
    : RoundedBox(ColourRole::of(&Palette::sidebar), 14, parent)
    , m_link(HomeControls::chevronLink(
          localText(K::openDataPrivacy, lang), TextFace::fixed(12.5, 14, FontWeight::semibold), std::move(open)))
{
    setPadding({.leading = 18, .top = 18, .trailing = 18, .bottom = 18});
    auto* row = new QHBoxLayout(this);
    row->setSpacing(14);

    auto* tile = new SymbolTile("lock", 16, ColourRole::of(&Palette::window), ColourRole::of(&Palette::textSecondary));
    tile->setOutline(ColourRole::of(&Palette::divider), 1);
    row->addWidget(tile, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* line = new TextLabel(
        localText(K::historyOff, lang), TextFace::fixed(14, 15.5, FontWeight::regular), ColourRole::of(&Palette::text));
    line->setWrap(TextBlock::Wrap::words);
    texts->addWidget(line);
    texts->addWidget(m_link, 0, Qt::AlignLeading);
    // Joining the card's own layout makes the card the parent of the line and the link. The
    // stretch of 1 gives this column the width the tile leaves.
    row->addLayout(texts, 1);
}

} // namespace zorvi::app
