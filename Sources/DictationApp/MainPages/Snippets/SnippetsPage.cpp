/*
 * Turns the state of the snippets model into one widget tree at a time: the import preview, the
 * editor, or the framed list. The constructor makes the first tree, and later each pageChanged
 * signal compares a fresh snapshot of the model with the one kept from the last build, rebuilding
 * only when they differ. Clicks go straight to the model and change no widget here, so a new view
 * appears only through that signal. Whatever build() comes to read from the model has to be in the
 * snapshot too, or a change to it would leave the old widgets standing.
 */
#include "MainPages/Snippets/SnippetsPage.h"

#include "Kit/Drawing/RoundedBox.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/PageKit/PageTemplate.h"
#include "Kit/Status/EmptyState.h"
#include "Kit/Status/ImportPreviewView.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "MainPages/Snippets/SnippetEditorView.h"
#include "MainPages/Snippets/SnippetRow.h"
#include "QtSupport/DropWidget.h"
#include "QtSupport/LocalText.h"
#include "Text/BidiText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// Shared by the example's labels, the list headings and the privacy line, so a change here alters
// all three.
const TextFace snippetsSmallText {.english = {12.5, FontWeight::regular, 18}, .arabic = {14, FontWeight::regular, 22}};

// The example's sentence: always Arabic, read from the right, with the cue or
// the inserted text in its middle.
QWidget* exampleRow(const QString& label, QWidget* middle)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(16);
    auto* title = new TextLabel(label, snippetsSmallText, ColourRole::of(&Palette::textMuted));
    // The fixed width gives the sentences of both example rows the same room, however long their
    // labels are in either language.
    title->setFixedWidth(72);
    line->addWidget(title, 0, Qt::AlignVCenter);
    auto* sentence = new QWidget;
    // Set on the sentence alone, so the label beside it still follows the page's direction. In a
    // right-to-left box the first item added stands at the right: the opening words, then the
    // middle to their left, then the last word. The stretch comes last and takes the spare width
    // at the left end.
    sentence->setLayoutDirection(Qt::RightToLeft);
    auto* words = new QHBoxLayout(sentence);
    words->setContentsMargins(0, 0, 0, 0);
    words->setSpacing(6);
    const TextFace arabic = TextFace::fixed(17, FontWeight::regular);
    words->addWidget(
        new TextLabel(QStringLiteral("تمام، هبعتلك"), arabic, ColourRole::of(&Palette::text)), 0, Qt::AlignVCenter);
    words->addWidget(middle, 0, Qt::AlignVCenter);
    words->addWidget(
        new TextLabel(QStringLiteral("دلوقتي"), arabic, ColourRole::of(&Palette::text)), 0, Qt::AlignVCenter);
    words->addStretch(1);
    line->addWidget(sentence, 1);
    return row;
}

QWidget* makeExampleCard(Lang lang)
{
    auto* card = new RoundedBox(ColourRole::of(&Palette::sidebar), 14);
    card->setPadding({18, 14, 18, 14});
    auto* column = new QVBoxLayout(card);
    column->setSpacing(10);
    column->addWidget(new TextLabel(localText(K::howItWorks, lang),
        TextFace {.english = {13, FontWeight::semibold, 18}, .arabic = {14.5, FontWeight::semibold, 22}},
        ColourRole::of(&Palette::textSecondary)));
    auto* cue = new TextLabel(QStringLiteral("my bank details"), TextFace::fixed(17, FontWeight::semibold),
        ColourRole::of(&Palette::accentInk));
    cue->setLine(TextBlock::Line::underline, ColourRole::of(&Palette::accent));
    column->addWidget(exampleRow(localText(K::youSay, lang), cue));
    auto* inserted = new RoundedBox(ColourRole::of(&Palette::surface), 7);
    inserted->setOutline(ColourRole::of(&Palette::control), 1);
    inserted->setPadding({9, 2, 9, 2});
    // The box ends up inside the right-to-left sentence, and a child widget inherits its parent's
    // direction unless it has one of its own. Setting it here keeps the Latin text's box running
    // from left to right.
    inserted->setLayoutDirection(Qt::LeftToRight);
    auto* insertedLine = new QHBoxLayout(inserted);
    insertedLine->addWidget(new TextLabel(qtText(BidiText::isolate("Bank: [YOUR BANK] · IBAN: [YOUR IBAN]")),
        TextFace::fixed(13.5, FontWeight::medium), ColourRole::of(&Palette::text)));
    column->addWidget(exampleRow(localText(K::itTypes, lang), inserted));
    return card;
}

} // namespace

SnippetsPage::SnippetsPage(SnippetsPageModel& model, QWidget* parent)
    : RebuildingView(parent)
    , m_model(model)
{
    // The signal does not say what changed, so the snapshot decides. A signal about something the
    // snapshot leaves out passes without touching the widgets.
    connect(&m_model, &SnippetsPageModel::pageChanged, this, [this] {
        if (!upToDate())
            rebuild();
    });
    // The first build belongs here and not in the base class: while the base constructor runs, a
    // virtual call would not yet reach this class's build(), and m_model would not be bound.
    rebuild();
}

// Fills in only what the view now shown depends on and leaves the other fields at their defaults.
// While the editor is open, for example, a changed snippet list still compares equal, so the
// editor is not replaced. The lists and the import screen are copies, compared by content.
SnippetsPage::Built SnippetsPage::built() const
{
    Built state;
    state.lang = m_model.lang();
    state.shown = m_model.shown();
    switch (state.shown) {
    case SnippetsPageModel::Shown::importPreview:
        // Relies on the model having an import screen whenever it reports the import preview;
        // build() dereferences it under the same condition.
        state.import = *m_model.importScreen();
        break;
    case SnippetsPageModel::Shown::editor:
        // Kept only as an address to compare: changes inside the same editor object do not count
        // as a new page, while a different editor object does. It is not dereferenced through this
        // field.
        state.editor = m_model.editor();
        break;
    case SnippetsPageModel::Shown::list:
        state.snippets = m_model.snippets();
        break;
    }
    return state;
}

QWidget* SnippetsPage::build()
{
    // The snapshot is taken before any widget is made, and the pointers of the previous tree are
    // cleared with it. The accessors therefore return null, or no rows, for the parts that the
    // view built below does not have.
    m_built = built();
    m_frame = nullptr;
    m_import = nullptr;
    m_editor = nullptr;
    m_empty = nullptr;
    m_example = nullptr;
    m_rows.clear();
    const Lang lang = m_model.lang();

    switch (m_model.shown()) {
    case SnippetsPageModel::Shown::importPreview: {
        m_import = new ImportPreviewView(*m_model.importScreen(), lang, localText(K::snippets, lang),
            {.close = [this] { m_model.closeImport(); }, .confirm = [this] { m_model.confirmImport(); }});
        return m_import;
    }
    case SnippetsPageModel::Shown::editor:
        m_editor = new SnippetEditorView(m_model);
        return m_editor;
    case SnippetsPageModel::Shown::list:
        break;
    }

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* subtitle = new TextLabel(localText(K::snipSubtitle, lang),
        TextFace {.english = {13.5, FontWeight::regular, 20}, .arabic = {15, FontWeight::regular, 24}},
        ColourRole::of(&Palette::textSecondary));
    subtitle->setWrap(TextBlock::Wrap::words);
    column->addWidget(subtitle);
    // The empty state stands in for both the example and the list, so emptyState() is set exactly
    // when exampleCard() is null on the list view.
    if (m_model.snippets().empty()) {
        m_empty = new EmptyState(
            {
                .title = localText(K::snipEmptyTitle, lang),
                .message = localText(K::snipEmptyBody, lang),
                .button = localText(K::createSnippet, lang),
                .icon = "plus",
                .example = EmptyExample::cue(QStringLiteral("my signature")),
            },
            [this] { m_model.newSnippet(); });
        column->addWidget(m_empty);
    } else {
        m_example = makeExampleCard(lang);
        column->addWidget(m_example);
        column->addWidget(makeList());
    }
    auto* footer = new QWidget;
    auto* footerLine = new QHBoxLayout(footer);
    footerLine->setContentsMargins(0, 8, 0, 0);
    footerLine->setSpacing(8);
    footerLine->addWidget(new SymbolView("lock", 12, ColourRole::of(&Palette::textMuted)), 0, Qt::AlignVCenter);
    auto* privacy
        = new TextLabel(localText(K::snipFooter, lang), snippetsSmallText, ColourRole::of(&Palette::textMuted));
    privacy->setWrap(TextBlock::Wrap::words);
    footerLine->addWidget(privacy, 1);
    column->addWidget(footer);
    column->addStretch(1);
    m_frame = new PageTemplate(
        {
            .title = localText(K::snippets, lang),
            .actions = {
                PageAction::importFile(lang, [this] { m_model.chooseImport(); }),
                PageAction {
                    .title = localText(K::newSnippet, lang),
                    .systemImage = "plus",
                    .kind = PageAction::Kind::primary,
                    .action = [this] { m_model.newSnippet(); },
                },
            },
        },
        body);
    return m_frame;
}

QWidget* SnippetsPage::makeList()
{
    const Lang lang = m_model.lang();
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* heading = new QHBoxLayout;
    heading->setContentsMargins(10, 0, 10, 8);
    heading->setSpacing(16);
    auto* when = new TextLabel(localText(K::whenYouSay, lang), snippetsSmallText, ColourRole::of(&Palette::textMuted));
    // With the margin of 10 and the spacing of 16, the second heading starts 10 + 200 + 16 = 226
    // from the leading edge. The rows are separate widgets with their own layout, so a change of
    // column width has to be matched there.
    when->setFixedWidth(200);
    heading->addWidget(when);
    heading->addWidget(
        new TextLabel(localText(K::itTypes, lang), snippetsSmallText, ColourRole::of(&Palette::textMuted)), 1);
    heading->addSpacing(32);
    column->addLayout(heading);
    for (const Snippet& snippet : m_model.snippets()) {
        // The row keeps its own copy of the snippet, so it does not depend on the model's list
        // staying in place. Rows are appended in the model's order to a list that build() has just
        // cleared; calling this twice in one build would list them twice.
        auto* row = new SnippetRow(snippet, m_model);
        column->addWidget(row);
        m_rows.append(row);
    }
    return list;
}

} // namespace zorvi::app
