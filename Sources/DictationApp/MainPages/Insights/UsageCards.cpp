/*
 * Turns one usage record into two rows of bordered cards. The constructor builds everything once,
 * and afterwards setKinds() changes just the rows of the kinds chart. Each card method returns a
 * widget without a parent, which the row's layout then adopts. Where a section of the record is
 * marked as a placeholder, its card shows grey bars in place of the figures.
 */
#include "MainPages/Insights/UsageCards.h"

#include "Kit/Status/FilledTag.h"
#include "Kit/Text/TextLabel.h"
#include "MainPages/Insights/FixLine.h"
#include "MainPages/Insights/Gauge.h"
#include "MainPages/Insights/HeatLegend.h"
#include "MainPages/Insights/Heatmap.h"
#include "MainPages/Insights/InsightsCard.h"
#include "MainPages/Insights/KindsChart.h"
#include "MainPages/Insights/RatioRow.h"
#include "MainPages/Insights/Skeleton.h"
#include "QtSupport/LocalText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace zorvi::app {

namespace {

QString usageString(const std::string& text)
{
    return QString::fromStdString(text);
}

// A card's title: small, muted, across the card's width.
TextLabel* usageTitle(K key, Lang lang)
{
    auto* label
        = new TextLabel(localText(key, lang), TextFace::style(TextStyle::caption), ColourRole::of(&Palette::textMuted));
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return label;
}

// Takes the palette member, not a colour value, so the choice of theme stays with the label.
TextLabel* usageSmall(const QString& text, QColor Palette::*colour)
{
    return new TextLabel(text, TextFace::style(TextStyle::caption), ColourRole::of(colour));
}

// Stacks the children from top to bottom in the list's order. An empty alignment lets a child fill
// the column's width; any other holds it to its own size.
QWidget* usageColumn(int spacing, Qt::Alignment alignment, const QList<QWidget*>& children)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children)
        layout->addWidget(child, 0, alignment);
    return column;
}

} // namespace

UsageCards::UsageCards(const InsightsUsage& usage, Lang lang, QWidget* parent)
    : QWidget(parent)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);

    auto* first = new QWidget;
    auto* firstRow = new RatioRow({1.05, 1.0, 1.0}, 12, first);
    firstRow->addWidget(speedCard(usage, lang));
    firstRow->addWidget(totalCard(usage, lang));
    firstRow->addWidget(fixesCard(usage, lang));
    stack->addWidget(first);

    auto* second = new QWidget;
    // At a width of 700 the 688 left after the spacing splits into about 237 and 451.
    auto* secondRow = new RatioRow({1.0, 1.9}, 12, second);
    secondRow->addWidget(kindsCard(usage, lang));
    secondRow->addWidget(streakCard(usage));
    stack->addWidget(second);

    for (QWidget* row : {first, second}) {
        // A narrower row wraps its text and grows taller, so its height has to be asked for by
        // width.
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        row->setSizePolicy(policy);
    }
}

void UsageCards::setKinds(std::vector<InsightsUsage::Kind> kinds)
{
    // m_kinds is set by kindsCard() during construction, so it is there for any later call.
    m_kinds->setRows(std::move(kinds));
}

QWidget* UsageCards::speedCard(const InsightsUsage& usage, Lang lang)
{
    auto* card = new InsightsCard(8);
    card->add(usageTitle(K::wpmLabel, lang));
    m_gauge = new Gauge(Gauge::Values {
        .fraction = usage.speed.fraction,
        .value = usage.speed.value ? std::optional(usageString(*usage.speed.value)) : std::nullopt,
        .unit = localText(K::wpmUnit, lang),
        .placeholder = usage.speed.placeholder,
    });
    // The gauge comes first and at most one entry follows: a grey bar or the line of text. With
    // neither, the gauge stands alone.
    QList<QWidget*> figures {m_gauge};
    if (usage.speed.placeholder) {
        figures.append(new Skeleton(120, 10));
    } else if (usage.speed.line) {
        TextLabel* line = usageSmall(usageString(*usage.speed.line), &Palette::textSecondary);
        line->setAlignment(Qt::AlignHCenter);
        line->setWrap(TextBlock::Wrap::words);
        figures.append(line);
    }
    // All figures start out centred. A centred item gets no more than its preferred width, so the
    // text line, when there is one, has its alignment cleared below; a grey bar stays centred.
    QWidget* column = usageColumn(4, Qt::AlignHCenter, figures);
    // The line wraps across the card's width; the gauge keeps its size in the middle.
    if (figures.size() > 1 && !usage.speed.placeholder)
        static_cast<QVBoxLayout*>(column->layout())->setAlignment(figures.last(), {});
    card->add(column);
    return card;
}

QWidget* UsageCards::totalCard(const InsightsUsage& usage, Lang lang)
{
    auto* card = new InsightsCard(8);
    card->add(usageTitle(K::totalWordsLabel, lang));
    // This path returns before m_total is assigned, as there is no figure label yet.
    if (usage.total.placeholder) {
        // The leading alignment puts the bar at the card's starting edge, the right one in a
        // right-to-left layout.
        card->add(new Skeleton(110, 26), Qt::AlignLeading);
        card->add(new Skeleton(120, 18), Qt::AlignLeading);
        return card;
    }
    m_total = new TextLabel(
        usageString(usage.total.words), TextFace::fixed(30, FontWeight::semibold), ColourRole::of(&Palette::text));
    m_total->setToolTip(usageString(usage.total.desktopTooltip));
    card->add(m_total, Qt::AlignLeading);
    // Without a month figure the chip is left out and the total stands alone.
    if (usage.total.monthChip) {
        card->add(new FilledTag(usageString(*usage.total.monthChip),
                      FilledTag::Look {
                          .face = TextFace::fixed(12.5, 14, FontWeight::semibold),
                          .text = ColourRole::of(&Palette::successInk),
                          .fill = ColourRole::of(&Palette::successSoft),
                          .corner = 12,
                          .hPadding = 9,
                          .height = 24,
                      }),
            Qt::AlignLeading);
    }
    return card;
}

QWidget* UsageCards::fixesCard(const InsightsUsage& usage, Lang lang)
{
    auto* card = new InsightsCard(8);
    card->add(usageTitle(K::fixesLabel, lang));
    // Tested before the empty list, so that figures still to come are not shown as "none".
    if (usage.fixes.placeholder) {
        card->add(new Skeleton(140, 14), Qt::AlignLeading);
        card->add(new Skeleton(120, 14), Qt::AlignLeading);
        return card;
    }
    if (usage.fixes.rows.empty()) {
        card->add(usageSmall(localText(K::fixesNone, lang), &Palette::textMuted));
        return card;
    }
    QList<QWidget*> lines;
    for (std::size_t index = 0; index < usage.fixes.rows.size(); ++index) {
        const InsightsUsage::Fix& fix = usage.fixes.rows[index];
        // The last argument is true for the final row only: index 2 of three.
        lines.append(
            new FixLine(usageString(fix.count), localText(fix.label, lang), index + 1 == usage.fixes.rows.size()));
    }
    // No spacing and no alignment: the lines touch and each runs the full width of the card.
    card->add(usageColumn(0, {}, lines));
    return card;
}

QWidget* UsageCards::kindsCard(const InsightsUsage& usage, Lang lang)
{
    auto* card = new InsightsCard(9);
    card->add(usageTitle(K::kindsLabel, lang));
    // The card is also the tooltip's host. It becomes the chart's parent in add(), which the
    // chart's mapping into host coordinates depends on, and it gives the tooltip room above the
    // first bar. A row already hovered gets its tooltip when the chart is first placed or resized.
    m_kinds = new KindsChart(usage.kinds, card);
    card->add(m_kinds);
    return card;
}

QWidget* UsageCards::streakCard(const InsightsUsage& usage)
{
    auto* card = new InsightsCard(10);
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    if (usage.streak.placeholder) {
        row->addWidget(new Skeleton(120, 16));
    } else {
        // Stays null when there is no headline; the note then has nothing to align with and gets
        // no drop.
        TextLabel* headline = nullptr;
        if (usage.streak.headline) {
            headline = new TextLabel(usageString(*usage.streak.headline), TextFace::fixed(18, FontWeight::semibold),
                ColourRole::of(&Palette::text));
            row->addWidget(headline, 0, Qt::AlignTop);
        }
        if (usage.streak.note) {
            TextLabel* note = usageSmall(usageString(*usage.streak.note), &Palette::textMuted);
            // On the headline's first baseline.
            auto* holder = new QWidget;
            auto* inner = new QVBoxLayout(holder);
            // Both items are aligned to the top, so the difference of their baselines is the
            // margin needed: 17 and 12 give a drop of 5. A note whose baseline is already lower
            // stays at 0.
            const int drop = headline
                ? std::max(0, static_cast<int>(std::lround(headline->firstBaseline() - note->firstBaseline())))
                : 0;
            inner->setContentsMargins(0, drop, 0, 0);
            inner->addWidget(note);
            row->addWidget(holder, 0, Qt::AlignTop);
        }
    }
    // Takes the spare width, so that headline and note stay together at the leading edge.
    row->addStretch(1);
    card->add(header);
    // The empty list of shades selects the palette's heat scale. Mirroring comes from the record,
    // not from the widget's layout direction.
    card->add(new Heatmap(usage.heatmap, {}, usage.mirrored));
    card->add(new HeatLegend());
    return card;
}

} // namespace zorvi::app
