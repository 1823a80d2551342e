/*
 * Assembles the shortcuts page from the model's current state and builds it afresh whenever the
 * model reports a change. The header, the card of rows and the card for the alternative keys are
 * all created in `build`, and their controls call the model, whose change signal leads back to a
 * rebuild. Hiding or destroying the panel cancels a running recording. When the desktop holds the
 * keys, an explanation replaces the reset link and the alternative card.
 */
#include "SettingsPanels/Shortcuts/ShortcutsPanel.h"

#include "Kit/Controls/ToggleSwitch.h"
#include "Kit/Drawing/RoundedBox.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Models/ShortcutsPanelModel.h"
#include "QtSupport/LocalText.h"
#include "SettingsPanels/PanelKit/PanelSwitch.h"
#include "SettingsPanels/Shortcuts/ShortcutPanelRowView.h"
#include "SettingsStore/SettingsSubpanel.h"
#include "ShortcutDisplay/ShortcutListCopy.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

TextFace shortcutsPanelFace(double english, double arabic, double englishLine, double arabicLine)
{
    TextFace face = TextFace::fixed(english, arabic, FontWeight::regular);
    face.english.line = englishLine;
    face.arabic.line = arabicLine;
    return face;
}

RoundedBox* shortcutsCard()
{
    auto* card = new RoundedBox(ColourRole::of(&Palette::window), 12);
    card->setOutline(ColourRole::of(&Palette::divider), 1);
    return card;
}

} // namespace

ShortcutsPanel::ShortcutsPanel(ShortcutsPanelModel& model, std::optional<PanelHeader::Link> back, QWidget* parent)
    : RebuildingView(parent)
    , m_model(&model)
    , m_back(std::move(back))
{
    connect(m_model, &ShortcutsPanelModel::changed, this, &ShortcutsPanel::rebuild);
    // The first build has to wait until `m_model` and `m_back` are set, since `build` reads both.
    rebuild();
}

ShortcutsPanel::~ShortcutsPanel()
{
    // The guarded pointer is null if the model was destroyed first; then there is no recording
    // left to cancel.
    if (m_model)
        m_model->cancel();
}

void ShortcutsPanel::hideEvent(QHideEvent* event)
{
    // A recording never outlives the panel on screen.
    if (m_model)
        m_model->cancel();
    RebuildingView::hideEvent(event);
}

QWidget* ShortcutsPanel::build()
{
    const Lang lang = m_model->lang();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Where the desktop holds the keys, our chords are not heard: nothing here changes them.
    const bool desktopHolds = m_model->desktopHolds();
    // Left empty when the desktop holds the keys, which gives the header no reset link.
    std::optional<PanelHeader::Link> reset;
    if (!desktopHolds)
        reset = PanelHeader::Link {qtText(ShortcutListCopy::reset(lang)), [model = m_model] { model->reset(); }};
    // `m_back` is passed as a copy because each rebuild needs it again, while `reset` is made anew
    // and can be moved.
    column->addWidget(new PanelHeader(qtText(title(ShortcutsSubpanel {}, lang)), m_back, std::move(reset)));
    if (desktopHolds) {
        auto* holds = new TextLabel(qtText(ShortcutListCopy::desktopHolds(lang)), shortcutsPanelFace(12.5, 14, 18, 22),
            ColourRole::of(&Palette::textSecondary));
        holds->setObjectName(QStringLiteral("desktopHolds"));
        holds->setWrap(TextBlock::Wrap::words);
        column->addWidget(holds);
    }

    auto* card = shortcutsCard();
    auto* rows = new QVBoxLayout(card);
    rows->setSpacing(0);
    card->setPadding({0, 0, 0, 0});
    const std::vector<ShortcutPanelRow> panelRows = m_model->rows();
    // Hover keys come from the position, "shortcut-0", "shortcut-1" and so on, so a rebuilt row
    // finds its hover state again as long as the order holds. With five rows, index 4 gives 4 + 1
    // == 5 and is marked last; an empty list never enters the loop.
    for (std::size_t index = 0; index < panelRows.size(); ++index)
        rows->addWidget(new ShortcutPanelRowView(
            *m_model, panelRows[index], "shortcut-" + std::to_string(index), index + 1 == panelRows.size()));
    column->addWidget(card);
    if (!desktopHolds)
        column->addWidget(alternativeCard());
    // The spacer is 24 less the column's own spacing, 14 with the present 10, so it follows if
    // that spacing changes.
    column->addSpacing(24 - column->spacing());
    column->addStretch(1);
    return body;
}

QWidget* ShortcutsPanel::alternativeCard()
{
    const Lang lang = m_model->lang();
    const TextFace small = shortcutsPanelFace(12.5, 14, 18, 22);
    auto* card = shortcutsCard();
    auto* column = new QVBoxLayout(card);
    column->setSpacing(6);
    card->setPadding({12, 10, 12, 10});
    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    line->addWidget(new TextLabel(qtText(ShortcutListCopy::alternativeKeys(lang)), shortcutsPanelFace(14, 15.5, 21, 26),
        ColourRole::of(&Palette::text)));
    line->addStretch(1);
    // The switch shows the model's value at build time and only sends the new one back.
    line->addWidget(
        PanelSwitch::make(m_model->alternativeOn(), [model = m_model](bool on) { model->setAlternative(on); }));
    column->addLayout(line);

    auto* warning = new QHBoxLayout;
    warning->setSpacing(6);
    auto* triangle = new SymbolView("exclamationmark.triangle", 11, ColourRole::of(&Palette::warningInk));
    triangle->setContentsMargins(0, 2, 0, 0);
    warning->addWidget(triangle, 0, Qt::AlignTop);
    auto* warningText = new TextLabel(
        qtText(ShortcutListCopy::alternativeWarning(lang)), small, ColourRole::of(&Palette::warningInk));
    warningText->setWrap(TextBlock::Wrap::words);
    // The stretch gives the text all the width beside the triangle, which word wrapping needs.
    warning->addWidget(warningText, 1);
    column->addLayout(warning);
    // The hint depends on the current chords, so it can come and go between rebuilds.
    if (m_model->usesFn()) {
        auto* hint = new TextLabel(qtText(ShortcutListCopy::fnHint(lang)), small, ColourRole::of(&Palette::textMuted));
        hint->setWrap(TextBlock::Wrap::words);
        column->addWidget(hint);
    }
    return card;
}

} // namespace zorvi::app
