/*
 * Builds the list of sort orders once, in the constructor: a button for each entry of
 * allDictionarySorts, with a tick and a fill on the one passed in. A click only runs the callback
 * it was given. The mark does not follow the click, so a new choice shows only in a newly built
 * menu.
 */
#include "MainPages/Dictionary/SortMenu.h"

#include "Kit/Controls/PlainButton.h"
#include "Kit/Drawing/Shadow.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Models/DictionaryPageModel.h"
#include "QtSupport/LocalText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvi::app {

SortMenu::SortMenu(DictionarySort chosen, Lang lang, std::function<void(DictionarySort)> choose, QWidget* parent)
    : RoundedBox(ColourRole::of(&Palette::surface), 10, parent)
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    setOutline(ColourRole::of(&Palette::divider), 1);
    setShadow(Shadow {QColor(0, 0, 0, 46), 15, QPointF(0, 12)});
    setPadding({5, 5, 5, 5});
    // The widget also has to hold the shadow, so its side margins are added to keep the box itself
    // at menuWidth.
    const QMargins room = shadowMargins();
    setFixedWidth(menuWidth + room.left() + room.right());
    for (const DictionarySort sort : allDictionarySorts) {
        const bool selected = sort == chosen;
        auto* item = new PlainButton(localText(DictionaryPageModel::sortTitle(sort), lang));
        item->setFixedHeight(30);
        if (selected)
            item->setFill(ColourRole::of(&Palette::track), 6);
        item->row()->setContentsMargins(10, 0, 10, 0);
        item->row()->setSpacing(8);
        const TextFace face = TextFace::fixed(14, 15.5, FontWeight::regular);
        auto* check
            = new TextLabel(selected ? QStringLiteral("\u2713") : QString(), face, ColourRole::of(&Palette::accentInk));
        // The tick's column keeps its width where the text is empty, so that ticked and unticked
        // titles start at the same edge.
        check->setFixedWidth(14);
        item->add(check);
        auto* title = new TextLabel(
            localText(DictionaryPageModel::sortTitle(sort), lang), face, ColourRole::of(&Palette::text));
        item->add(title);
        item->row()->addStretch(1);
        // Captured by value: both are gone from the constructor by the time a click comes.
        connect(item, &QAbstractButton::clicked, this, [choose, sort] {
            if (choose)
                choose(sort);
        });
        column->addWidget(item);
        m_items.append(item);
    }
}

} // namespace zorvi::app
