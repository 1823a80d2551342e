/*
 * Stacks an optional heading label over a card and hands the rows to that card in list order. The
 * card draws no separators, so a row has to know for itself whether it is the last.
 */
#include "SettingsPanels/PanelKit/PanelGroup.h"

#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "SettingsPanels/PanelKit/SettingsCard.h"

#include <QVBoxLayout>

namespace zorvi::app {

PanelGroup::PanelGroup(std::optional<QString> heading, const QList<QWidget*>& rows, QWidget* parent)
    : QWidget(parent)
    , m_card(new SettingsCard)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    // Without a heading no label is made and heading() returns null.
    if (heading) {
        m_heading = new TextLabel(
            std::move(*heading), TextFace::fixed(12, 13, FontWeight::semibold), ColourRole::of(&Palette::textMuted));
        m_heading->setContentsMargins(2, 0, 2, 0);
        column->addWidget(m_heading);
    }
    for (QWidget* row : rows)
        m_card->addRow(row);
    column->addWidget(m_card);
}

} // namespace zorvi::app
