/*
 * Builds the form for one draft, from its name, shortcut and prompt to its samples, reading the
 * page state once in the constructor. Edits and clicks go back to that state through callbacks,
 * while recorded input goes to the page model. One list of errors, taken at the start, decides
 * which text boxes get the error look and a line of words below; a refused shortcut has its own
 * error. The callbacks hold page and state by reference, so both must outlive the view.
 */
#include "MainPages/Transforms/TransformEditorView.h"

#include "Interface/L10n.h"
#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "MainPages/Transforms/NaturalTextBox.h"
#include "MainPages/Transforms/RemoveMark.h"
#include "MainPages/Transforms/ShortcutBox.h"
#include "MainPages/Transforms/TransformsGroup.h"
#include "MainPages/Transforms/TransformsRow.h"
#include "MainPages/Transforms/TransformsSubHeader.h"
#include "MainPages/Transforms/WordCounter.h"
#include "Models/TransformsPageModel.h"
#include "QtSupport/LocalText.h"
#include "SettingsPanels/PanelKit/ShortcutRecorder.h"
#include "Text/BidiText.h"
#include "Text/Unicode.h"
#include "TransformsPage/TransformsPageState.h"

#include <QTextEdit>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// Ignoring the label's own width lets the words wrap in the room the field has, instead of asking
// for the width of the whole sentence.
TextLabel* errorLine(const QString& text)
{
    auto* label = new TextLabel(text, TextFace::style(TextStyle::caption), ColourRole::of(&Palette::dangerInk));
    label->setWrap(TextBlock::Wrap::words);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

TextLabel* fieldLabel(const QString& text)
{
    return new TextLabel(text, TextFace::style(TextStyle::body), ColourRole::of(&Palette::text));
}

// Stacks the parts from top to bottom in list order. Callers append the error line last, so it
// stands below the rest of the field.
QWidget* fieldColumn(QList<QWidget*> parts, int spacing = 3)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* part : parts)
        layout->addWidget(part);
    return column;
}

} // namespace

TransformEditorView::TransformEditorView(TransformsPageModel& page, QWidget* parent)
    : QWidget(parent)
{
    TransformsPageState& state = page.state();
    const Lang lang = page.lang();
    // A reference into the state, for reading while the form is built. The callbacks below capture
    // the state and an index instead, because edits can change the draft.
    const TransformDraft& draft = state.draft();
    const std::vector<TransformError> errors = state.errors();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // Serves the heading alone: a name of nothing but spaces shows the title for a new transform,
    // while the name box still gets the untrimmed name.
    const std::string trimmedName = Unicode::trimWhitespaceAndNewlines(draft.name);
    const AutosaveStatus status = state.editorStatus();
    m_header = new TransformsSubHeader(localText(K::transforms, lang),
        trimmedName.empty() ? localText(K::newTransform, lang) : qtText(trimmedName), page.statusText(status),
        status == AutosaveStatus::saved, [&state] { state.back(); });
    column->addWidget(m_header);
    // This error belongs to no single field, so it stands above the form.
    if (TransformsPageModel::isFull(errors))
        column->addWidget(errorLine(localText(K::tfErrFull, lang)));

    // A text box whose focus ends a recording that is still waiting for keys.
    const auto box = [&state](const std::string& text, K placeholder, Lang language, int minHeight,
                         NaturalTextBox::Lines lines, bool hasError, const QString& name) {
        auto* textBox = new NaturalTextBox(qtText(text), localText(placeholder, language), minHeight, lines);
        textBox->setObjectName(name);
        textBox->setHasError(hasError);
        QObject::connect(textBox, &NaturalTextBox::focusChanged, textBox, [&state](bool focused) {
            // Losing the focus must not end a recording, since a click on the shortcut box can
            // itself take the focus from a text box.
            if (focused)
                state.stopRecording();
        });
        return textBox;
    };

    // Name.
    const std::optional<TransformError> nameError = TransformsPageModel::nameError(errors);
    NaturalTextBox* nameBox
        = box(draft.name, K::tfNamePlaceholder, lang, 36, {1, 12}, nameError.has_value(), QStringLiteral("name"));
    connect(
        nameBox, &NaturalTextBox::edited, this, [&state](const QString& text) { state.setName(text.toStdString()); });
    // Each box is named by its label for assistive technologies.
    nameBox->editor()->setAccessibleName(localText(K::tfName, lang));
    QList<QWidget*> nameParts {fieldLabel(localText(K::tfName, lang)), nameBox};
    // The same optional gave the box its error look, so outline and words appear together.
    if (nameError)
        nameParts.push_back(errorLine(page.errorText(*nameError)));
    auto* nameRow = new TransformsRow(false, Qt::AlignTop);
    nameRow->add(fieldColumn(nameParts), 1);

    // Shortcut.
    auto* shortcutRow = new TransformsRow(false, Qt::AlignVCenter);
    auto* hint = new TextLabel(
        localText(K::tfShortcutHint, lang), TextFace::style(TextStyle::caption), ColourRole::of(&Palette::textMuted));
    QList<QWidget*> shortcutParts {fieldLabel(localText(K::tfShortcut, lang)), hint};
    // The hint stays in place and the refusal is added under it.
    if (const std::optional<ShortcutError>& refused = state.shortcutError())
        shortcutParts.push_back(errorLine(page.shortcutErrorText(*refused)));
    shortcutRow->add(fieldColumn(shortcutParts), 1);
    // Without a shortcut the list of caps is empty, which the box shows as its text for none.
    // While recording, the box ignores the caps.
    m_shortcut = new ShortcutBox(draft.shortcut ? page.caps(*draft.shortcut) : QStringList {}, state.recording(),
        ShortcutBox::Texts {
            .label = localText(K::tfShortcut, lang),
            .pressKeys = localText(K::tfPressKeys, lang),
            .none = localText(K::tfNoShortcut, lang),
            .remove = localText(K::remove, lang),
        });
    // The flag is read at the time of the click, not when the form is built, so a click turns
    // round whatever is current.
    connect(m_shortcut, &ShortcutBox::boxClicked, this, [&state] {
        if (state.recording())
            state.stopRecording();
        else
            state.startRecording();
    });
    connect(m_shortcut, &ShortcutBox::removeClicked, this, [&state] { state.clearShortcut(); });
    connect(m_shortcut->recorder(), &ShortcutRecorder::windowInput, this,
        [&page](const TapInput& input) { page.windowInput(input); });
    // A cancel from the recorder ends the recording in the same way as a second click on the box.
    connect(m_shortcut->recorder(), &ShortcutRecorder::cancelled, this, [&state] { state.stopRecording(); });
    shortcutRow->add(m_shortcut);

    // Prompt.
    const std::optional<TransformError> promptError = TransformsPageModel::promptError(errors);
    NaturalTextBox* promptBox = box(
        draft.prompt, K::tfPromptPlaceholder, lang, 70, {1, 12}, promptError.has_value(), QStringLiteral("prompt"));
    connect(promptBox, &NaturalTextBox::edited, this,
        [&state](const QString& text) { state.setPrompt(text.toStdString()); });
    promptBox->editor()->setAccessibleName(localText(K::tfPrompt, lang));
    QList<QWidget*> promptParts {fieldLabel(localText(K::tfPrompt, lang)), promptBox};
    if (promptError)
        promptParts.push_back(errorLine(page.errorText(*promptError)));
    // The first argument marks the last row of the group; it has to move if a row is added after
    // the prompt.
    auto* promptRow = new TransformsRow(true, Qt::AlignTop);
    promptRow->add(fieldColumn(promptParts), 1);

    column->addWidget(new TransformsGroup(std::nullopt, std::nullopt, {nameRow, shortcutRow, promptRow}));

    // Samples.
    QList<QWidget*> sampleRows;
    for (std::size_t index = 0; index < draft.samples.size(); ++index) {
        const std::string& sample = draft.samples[index];
        const std::optional<TransformError> sampleError = TransformsPageModel::sampleError(errors, index);
        // A sample stands at least 2 lines high, even while empty, and scrolls past 6.
        NaturalTextBox* sampleBox = box(sample, K::tfSamplePlaceholder, lang, 56, {2, 6}, sampleError.has_value(),
            QStringLiteral("sample-%1").arg(index));
        // The index is copied because the loop variable is gone when the signal arrives. It is the
        // sample's place in the draft this form was built from.
        connect(sampleBox, &NaturalTextBox::edited, this,
            [&state, index](const QString& text) { state.setSample(index, text.toStdString()); });
        // The label counts from 1: index 0 puts 1 in place of {0}, while the object name of the
        // same box is sample-0.
        const QString sampleLabel
            = qtText(L10n::replacing(L10n::t(K::tfSample, lang), "{0}", std::to_string(index + 1)));
        sampleBox->editor()->setAccessibleName(sampleLabel);
        QList<QWidget*> parts {fieldLabel(sampleLabel), sampleBox};
        if (sampleError)
            parts.push_back(errorLine(page.errorText(*sampleError)));
        auto* row = new TransformsRow(index + 1 == draft.samples.size(), Qt::AlignTop);
        row->add(fieldColumn(parts), 1);
        // The counter follows sampleCountOk and the outline follows sampleError, so the two are
        // judged separately. Both use the sample as stored when the form was built.
        row->add(WordCounter::make(BidiText::wordCount(sample), TransformsModel::sampleWordsMax,
                     TransformsPageModel::sampleCountOk(sample), false),
            0, 2);
        row->add(RemoveMark::make(localText(K::remove, lang), [&state, index] { state.removeSample(index); }));
        sampleRows.push_back(row);
    }
    std::optional<TransformsGroup::Add> addSample;
    // At the limit the group gets no add action; with one sample fewer it still does.
    if (draft.samples.size() < TransformsModel::maxSamples)
        addSample = TransformsGroup::Add {localText(K::addSample, lang), [&state] { state.addSample(); }};
    column->addWidget(new TransformsGroup(localText(K::tfSamplesHead, lang), addSample, sampleRows));

    // A draft without an id gets no delete button.
    if (draft.id) {
        column->addSpacing(6);
        auto* remove
            = new AppButton(localText(K::deleteTransform, lang), AppButtonStyle {AppButtonStyle::Kind::danger, 32});
        remove->setObjectName(QStringLiteral("delete-transform"));
        connect(remove, &QAbstractButton::clicked, this, [&state] { state.deleteTransform(); });
        // Leading is the left edge in a left-to-right interface and the right edge in a
        // right-to-left one.
        column->addWidget(remove, 0, Qt::AlignLeading);
    }
    // Spare height goes below the form, so its groups are not pulled apart.
    column->addStretch(1);
}

} // namespace zorvi::app
