/*
 * Shows the e-mail sign-off as the model's state describes it at construction, and sends each
 * choice back to the model. Which of the two boxes exists is settled once in the constructor: a
 * click on the switch only tells the model, and the other box needs a new section built from the
 * new state. The typed name is the one value that also flows back, through the model's draft
 * signal.
 */
#include "MainPages/Styles/SignOffSection.h"

#include "Kit/Controls/MenuLook.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Controls/Segmented.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Fields/NaturalTextField.h"
#include "Kit/Fields/QField.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/ThemeContext.h"
#include "QtSupport/LocalText.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// The width is shared by the snippet button and the name field, so the box stays as wide when the
// mode changes. The height is applied to the button only.
constexpr int signOffBoxWidth = 260;
constexpr int signOffBoxHeight = 32;

} // namespace

SignOffSection::SignOffSection(StylesPageModel& model, StylesPageModel::SignOffState state, Lang lang, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_state(std::move(state))
    , m_lang(lang)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new TextLabel(
        localText(K::signOffTitle, lang), TextFace::style(TextStyle::sectionTitle), ColourRole::of(&Palette::text)));

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    // Segment 0 is the name and 1 the snippet; the starting index here and the index == 1 test in
    // the handler both depend on that order.
    if (m_state.offersSnippets) {
        m_switch = new Segmented(
            {localText(K::signOffName, lang), localText(K::signOffSnippet, lang)}, m_state.usesSnippet ? 1 : 0);
        m_switch->setThumbHeight(28);
        m_switch->setWidth(Segmented::Width::fill);
        m_switch->setFixedWidth(200);
        connect(m_switch, &Segmented::segmentClicked, this,
            [this](int index) { m_model.chooseSignOffSnippetMode(index == 1); });
        row->addWidget(m_switch, 0, Qt::AlignVCenter);
    }
    if (m_state.usesSnippet) {
        auto* button = new PlainButton(qtText(m_state.currentTitle));
        button->setFill(ColourRole::of(&Palette::surface), 8);
        button->setOutline(ColourRole::of(&Palette::control));
        button->setFixedSize(signOffBoxWidth, signOffBoxHeight);
        button->row()->setContentsMargins(10, 0, 10, 0);
        button->row()->setSpacing(8);
        auto* title = new TextLabel(
            qtText(m_state.currentTitle), TextFace::style(TextStyle::body), ColourRole::of(&Palette::text));
        title->setOverflow(TextBlock::Overflow::elideEnd);
        // Ignoring the size hint lets a long title shrink and end in an ellipsis instead of
        // claiming its full width. The fixed 260 less margins of 20 and a gap of 8 leaves 232 for
        // title and chevron together. The stretch is set after add(), since a layout can only find
        // a widget it already holds.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        button->add(title);
        button->row()->setStretchFactor(title, 1);
        button->add(new SymbolView("chevron.down", 11, ColourRole::of(&Palette::textMuted)));
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QAbstractButton::clicked, this, [this, button] {
            QMenu* menu = snippetMenu();
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(button->mapToGlobal(QPoint(0, button->height())));
        });
        m_snippetButton = button;
        row->addWidget(button, 0, Qt::AlignVCenter);
    } else {
        auto* box = new QField(localText(K::namePlaceholder, lang));
        box->setFixedWidth(signOffBoxWidth);
        m_field = box->field();
        m_field->setBoundText(qtText(m_model.signOffNameDraft()));
        connect(m_field, &NaturalTextField::textTyped, this,
            [this](const QString& text) { m_model.editSignOffName(text.toStdString()); });
        connect(m_field, &NaturalTextField::focusChanged, this,
            [this](bool focused) { m_model.signOffNameFocused(focused); });
        connect(m_field, &NaturalTextField::editingEnded, this, [this] { m_model.commitSignOffName(); });
        // The field is the context object, so the connection ends with it. Typing updates the
        // draft as it goes, while the commit waits for editingEnded.
        connect(&m_model, &StylesPageModel::signOffDraftChanged, m_field,
            [this] { m_field->setBoundText(qtText(m_model.signOffNameDraft())); });
        row->addWidget(box, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    column->addLayout(row);

    auto* help = new TextLabel(
        localText(K::signOffHelp, lang), TextFace::style(TextStyle::caption), ColourRole::of(&Palette::textMuted));
    help->setWrap(TextBlock::Wrap::words);
    column->addWidget(help);
}

// Made anew for each click from the state held since construction, so the tick marks the snippet
// that was current then. Choosing the ticked item again still triggers and sends its id to the
// model. Ids are captured by value and do not depend on the position in the list.
QMenu* SignOffSection::snippetMenu()
{
    auto* menu = new QMenu(this);
    MenuLook::apply(*menu, ThemeContext::of(this).appearance, m_lang);
    for (const StylesPageModel::SnippetChoice& snippet : m_state.snippets) {
        QAction* item = menu->addAction(qtText(snippet.title));
        item->setCheckable(true);
        item->setChecked(snippet.current);
        connect(item, &QAction::triggered, this, [this, id = snippet.id] { m_model.chooseSignOffSnippet(id); });
    }
    return menu;
}

} // namespace zorvi::app
