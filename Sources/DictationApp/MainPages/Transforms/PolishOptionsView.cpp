/*
 * Builds the whole polish screen in its constructor from the values the page and its state hold at
 * that moment. The controls send their changes to TransformsPageState through callbacks, and
 * nothing in this class reads the result back into the widgets. The callbacks hold the state by
 * reference, so it must outlive the view.
 */
#include "MainPages/Transforms/PolishOptionsView.h"

#include "Interface/L10n.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Controls/ToggleSwitch.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "MainPages/Transforms/NaturalTextBox.h"
#include "MainPages/Transforms/RemoveMark.h"
#include "MainPages/Transforms/TransformsGroup.h"
#include "MainPages/Transforms/TransformsRow.h"
#include "MainPages/Transforms/TransformsSubHeader.h"
#include "MainPages/Transforms/WordCounter.h"
#include "Models/TransformsPageModel.h"
#include "QtSupport/LocalText.h"
#include "SettingsPanels/PanelKit/PanelSwitch.h"
#include "Text/BidiText.h"
#include "TransformsPage/TransformsPageState.h"

#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// The order here is the order on screen. The constructor marks keepVoice by name as the group's
// last row, so an option put after it must take over that mark; strengthen has the same role in
// the list below.
constexpr PolishOption styleOptions[] = {PolishOption::concise, PolishOption::clarify, PolishOption::readable,
    PolishOption::structure, PolishOption::keepVoice};
constexpr PolishOption ruleOptions[] = {PolishOption::mainIdea, PolishOption::strengthen};

// The option's number is the offset from polishConcise, so number 2 takes the entry two after it.
// Reordering one enumeration without the other would put the wrong words beside the switches.
QString optionText(PolishOption option, Lang lang)
{
    // The option texts follow the options' order.
    return localText(static_cast<K>(static_cast<int>(K::polishConcise) + static_cast<int>(option)), lang);
}

TransformsRow* toggleRow(
    TransformsPageState& state, PolishOption option, const PolishOptions& polish, bool last, Lang lang)
{
    auto* row = new TransformsRow(last, Qt::AlignVCenter);
    row->setObjectName(QStringLiteral("polish-") + qtText(toRaw(option)));
    const QString text = optionText(option, lang);
    auto* label = new TextLabel(text, TextFace::style(TextStyle::body), ColourRole::of(&Palette::text));
    // With its own width ignored, a long text cannot force the row wider; the stretch of 1 gives
    // it the room the switch leaves.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->add(label, 1);
    auto* toggle = PanelSwitch::make(polish[option], [&state, option](bool on) { state.setPolish(option, on); });
    // The visible words sit in a separate label, so the switch carries them too for assistive
    // technologies.
    toggle->setAccessibleName(text);
    row->add(toggle);
    return row;
}

} // namespace

PolishOptionsView::PolishOptionsView(TransformsPageModel& page, QWidget* parent)
    : QWidget(parent)
{
    TransformsPageState& state = page.state();
    const Lang lang = page.lang();
    const PolishOptions polish = page.polish();
    const AutosaveStatus status = state.instructionsStatus();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_header = new TransformsSubHeader(localText(K::transforms, lang), localText(K::polishOptions, lang),
        page.statusText(status), status == AutosaveStatus::saved, [&state] { state.back(); });
    column->addWidget(m_header);

    QList<QWidget*> styleRows;
    for (const PolishOption option : styleOptions)
        styleRows.push_back(toggleRow(state, option, polish, option == PolishOption::keepVoice, lang));
    column->addWidget(new TransformsGroup(std::nullopt, std::nullopt, styleRows));

    QList<QWidget*> ruleRows;
    for (const PolishOption option : ruleOptions)
        ruleRows.push_back(toggleRow(state, option, polish, option == PolishOption::strengthen, lang));
    column->addWidget(new TransformsGroup(localText(K::polishRulesHead, lang), std::nullopt, ruleRows));

    const std::vector<std::string>& instructions = state.instructions();
    QList<QWidget*> instructionRows;
    for (std::size_t index = 0; index < instructions.size(); ++index) {
        const std::string& text = instructions[index];
        // Judged from the stored text while the view is built. The same result sets the outline,
        // the error line and the counter, so the three agree.
        const bool hasError = PolishOptions::instructionError(text).has_value();
        auto* row = new TransformsRow(index + 1 == instructions.size(), Qt::AlignTop);
        auto* textBox = new NaturalTextBox(qtText(text), localText(K::instructionPlaceholder, lang), 36, {1, 12});
        textBox->setObjectName(QStringLiteral("instruction-%1").arg(index));
        textBox->setHasError(hasError);
        // The callback copies the index and leaves the text out, because that is a reference into
        // the state's list, which edits can change. The index is the row's place in the list this
        // view was built from.
        connect(textBox, &NaturalTextBox::edited, this,
            [&state, index](const QString& edited) { state.setInstruction(index, edited.toStdString()); });
        // Box and error share one column, so the error stands under the box while the counter and
        // the remove mark stay beside them.
        auto* field = new QWidget;
        auto* fieldColumn = new QVBoxLayout(field);
        fieldColumn->setContentsMargins(0, 0, 0, 0);
        fieldColumn->setSpacing(4);
        fieldColumn->addWidget(textBox);
        if (hasError) {
            auto* error = new TextLabel(localText(K::instructionTooLong, lang), TextFace::style(TextStyle::caption),
                ColourRole::of(&Palette::dangerInk));
            error->setWrap(TextBlock::Wrap::words);
            error->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            fieldColumn->addWidget(error);
        }
        row->add(field, 1);
        row->add(WordCounter::make(BidiText::wordCount(text), PolishOptions::instructionWords, !hasError, true), 0, 8);
        row->add(
            RemoveMark::make(localText(K::remove, lang), [&state, index] { state.removeInstruction(index); }), 0, 6);
        instructionRows.push_back(row);
    }
    // Stays empty once the list holds maxInstructions, so the group gets no add action; with one
    // fewer it still does.
    std::optional<TransformsGroup::Add> add;
    if (instructions.size() < PolishOptions::maxInstructions)
        add = TransformsGroup::Add {localText(K::addInstruction, lang), [&state] { state.addInstruction(); }};
    column->addWidget(new TransformsGroup(localText(K::polishInstructionsHead, lang), add, instructionRows));
    // The stretch takes up spare height and keeps the groups at the top.
    column->addStretch(1);
}

} // namespace zorvi::app
