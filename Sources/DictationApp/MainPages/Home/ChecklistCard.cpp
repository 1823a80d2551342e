/*
 * Lays out the getting-started state it is given as a header, a two-column grid of items and a
 * close button. The state is read only while the card is built, so pressing Skip or close changes
 * nothing here by itself: the press goes out through the stored actions, and a changed state needs
 * a new card. The constructor calls itemRow for each item, which also fills the lists of labels
 * and Skip buttons.
 */
#include "MainPages/Home/ChecklistCard.h"

#include "Kit/Drawing/SystemSymbol.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "MainPages/Home/HomeControls.h"
#include "QtSupport/LocalText.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// The item's circle: filled with a check when done, an outline otherwise.
class ChecklistMarker final : public QWidget {
public:
    explicit ChecklistMarker(bool done)
        : m_done(done)
    {
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Palette& palette = ThemeContext::of(this).palette();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_done) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette.success);
            painter.drawEllipse(QRectF(0, 0, 20, 20));
            SystemSymbol::paint(painter, QRectF(5.5, 5.5, 9, 9), "checkmark", Qt::white);
            return;
        }
        painter.setPen(QPen(palette.control, 1.5));
        painter.setBrush(Qt::NoBrush);
        // Half the pen lies outside the path: an inset of 0.75 with a pen of 1.5 puts the outer
        // edge at 0 and 20, the same size as the filled circle.
        painter.drawEllipse(QRectF(0.75, 0.75, 18.5, 18.5));
    }

private:
    bool m_done;
};

const TextFace checklistItemFace = TextFace::fixed(14, 15.5, FontWeight::regular);
const TextFace checklistSmallFace {
    .english = {.size = 12.5, .weight = FontWeight::regular, .line = 18},
    .arabic = {.size = 14, .weight = FontWeight::regular, .line = 22},
};

} // namespace

ChecklistCard::ChecklistCard(const GettingStarted& card, Lang lang, Actions actions, QWidget* parent)
    : RoundedBox(ColourRole::of(&Palette::sidebar), 14, parent)
    , m_actions(std::move(actions))
{
    setPadding({.leading = 16, .top = 14, .trailing = 16, .bottom = 14});
    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    const TextFace titleFace {
        .english = {.size = 15, .weight = FontWeight::semibold, .line = 21},
        .arabic = {.size = 16, .weight = FontWeight::semibold, .line = 22.4},
    };
    header->addWidget(new TextLabel(qtText(GettingStarted::title(lang)), titleFace, ColourRole::of(&Palette::text)), 0,
        Qt::AlignBottom);
    header->addWidget(new TextLabel(qtText(card.count(lang)), checklistSmallFace, ColourRole::of(&Palette::textMuted)),
        0, Qt::AlignBottom);
    header->addStretch(1);
    column->addLayout(header);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(6);
    // Equal stretch shares the width evenly between the columns, whatever the lengths of their
    // labels.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(0, 10);
    grid->setColumnMinimumWidth(1, 10);
    const std::vector<ChecklistItem> items = card.items();
    // Items run across, then down: index 3 lands in row 1, column 1. With an odd count the last
    // row's second cell stays empty.
    for (std::size_t index = 0; index < items.size(); ++index)
        grid->addWidget(itemRow(card, items[index], lang), static_cast<int>(index / 2), static_cast<int>(index % 2));
    column->addLayout(grid);

    // The close button is not part of the column layout; it is pinned to the card's corner and
    // takes no room from the header. An unset action makes the press do nothing.
    m_close = HomeControls::closeButton(localText(K::closeBanner, lang), [this] {
        if (m_actions.close)
            m_actions.close();
    });
    HomeControls::pinToTopTrailing(this, m_close);
}

// Done counts before skipped: a done item is muted and struck through, a skipped one only muted.
// Neither gets a Skip button, so m_skips can be shorter than m_labels and their indices need not
// match: with the first item done and the second open, m_skips[0] belongs to m_labels[1].
QWidget* ChecklistCard::itemRow(const GettingStarted& card, ChecklistItem item, Lang lang)
{
    const bool done = card.done.contains(item);
    const bool skipped = card.skipped.contains(item);
    // Made without a parent; the card takes ownership once the grid that holds the row joins the
    // card's layout.
    auto* row = new QWidget;
    row->setFixedHeight(32);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(new ChecklistMarker(done));
    auto* label = new TextLabel(qtText(GettingStarted::label(item, lang)), checklistItemFace,
        ColourRole::of(done || skipped ? &Palette::textMuted : &Palette::text));
    if (done)
        label->setLine(TextBlock::Line::strikeThrough, ColourRole::of(&Palette::textMuted));
    m_labels.append(label);
    // The label takes the spare width, which pushes Skip to the row's trailing edge.
    line->addWidget(label, 1);
    if (!done && !skipped) {
        const TextFace skipFace = TextFace::fixed(12.5, 14, FontWeight::semibold);
        auto* skip
            = HomeControls::link(localText(K::skip, lang), skipFace, ColourRole::of(&Palette::accentInk), [this, item] {
                  if (m_actions.skip)
                      m_actions.skip(item);
              });
        m_skips.append(skip);
        line->addWidget(skip);
    }
    return row;
}

} // namespace zorvi::app
