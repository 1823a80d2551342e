/*
 * Builds a form sheet whose inputs mirror the store's one form. Typing or choosing goes through
 * editForm; the store object's formChanged then runs refresh, which writes texts, error marks,
 * selections and button state back into the widgets. A change of language or dictionary mode, or a
 * late list of applications, replaces the whole body through rebuild, which ends in refresh. Since
 * refresh works on the lists and pointers that rebuild fills, the constructor builds the body
 * before it connects to the store.
 */
#include "Windows/SheetView.h"

#include "Adapters/History/AppIcons.h"
#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/ChoiceDropdown.h"
#include "Kit/Controls/Segmented.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Fields/NaturalTextField.h"
#include "Kit/Fields/QField.h"
#include "Kit/Fields/WebsiteField.h"
#include "Kit/Text/TextLabel.h"
#include "Models/SettingsStoreObject.h"
#include "QtSupport/LocalText.h"
#include "SettingsStore/SheetRules.h"

#include "Interface/L10n.h"
#include "Styles/StyleCategory.h"
#include "Text/Unicode.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace zorvi::app {

namespace {

constexpr int sheetWidth = 440;
constexpr int sheetSpacing = 16;
constexpr double sheetDisabledOpacity = 0.4;

// The order is that of the dropdown's rows: a chosen index is looked up here directly, and the
// form's category is searched here to find its row. Index 2, for example, stores
// StyleCategory::email. A further category also needs the array's size raised.
constexpr std::array<std::pair<StyleCategory, K>, 4> sheetCategories {{
    {StyleCategory::personal, K::catPersonal},
    {StyleCategory::work, K::catWork},
    {StyleCategory::email, K::catEmail},
    {StyleCategory::other, K::catOther},
}};

struct SheetLook {
    K title;
    K primary;
};

// A kind that is not tested for takes the last return: the add-to-dictionary sheet gets its title
// and button there, and so would a kind added to the variant later.
SheetLook sheetLook(const SheetKind& kind)
{
    if (std::holds_alternative<EditWordSheet>(kind))
        return {K::editWordTitle, K::save};
    if (std::holds_alternative<EditReplacementSheet>(kind))
        return {K::editCorrectionTitle, K::save};
    if (std::holds_alternative<AddSpellingSheet>(kind))
        return {K::addSpellingTitle, K::add};
    if (std::holds_alternative<AddWebsiteSheet>(kind))
        return {K::addAppOrWebsite, K::add};
    return {K::addSheetTitle, K::add};
}

// Constructing the layout with its owner installs it, so the owner must not have a layout yet.
QVBoxLayout* sheetColumn(QWidget* owner, int spacing)
{
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

} // namespace

SheetView::SheetView(SettingsStoreObject& store, SheetKind kind, QWidget* parent)
    : SheetCard(parent)
    , m_store(store)
    , m_kind(std::move(kind))
{
    setFixedWidth(sheetWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // rebuild and sizeHint reach this outer layout through layout(), which would be null without
    // it.
    new QVBoxLayout(this);
    setPadding({.leading = 24, .top = 22, .trailing = 24, .bottom = 18});
    rebuild();
    connect(&m_store, &SettingsStoreObject::formChanged, this, [this] { refresh(); });
    connect(&m_store, &SettingsStoreObject::langChanged, this, [this] { rebuild(); });
    // The applications are read off the main thread: a sheet opened first shows them once they are in.
    connect(&m_store, &SettingsStoreObject::installedAppsChanged, this, [this] {
        // Only a sheet that still lacks the picker is rebuilt. One that has it keeps its rows, and
        // m_appIds in step with them, until something else causes a rebuild.
        if (std::holds_alternative<AddWebsiteSheet>(m_kind) && m_app == nullptr)
            rebuild();
    });
}

// The width is fixed, so only the height is taken from the layout and follows the current body.
QSize SheetView::sizeHint() const
{
    return {sheetWidth, layout()->sizeHint().height()};
}

// Drops the old body, resets every member that refresh tests, then builds what this kind of sheet
// needs. A pointer left over from the last build would lead refresh to a widget that is about to
// be deleted.
void SheetView::rebuild()
{
    // Built anew for the language and, in the add-to-dictionary sheet, the mode.
    if (m_body != nullptr) {
        // The old body is hidden at once, as layouts pass over hidden widgets and the new body
        // then takes its place. Deletion is deferred because a click on the mode control can lead
        // here while that control is still emitting its signal.
        m_body->hide();
        m_body->deleteLater();
    }
    m_fields.clear();
    m_fieldValues.clear();
    m_fieldNames.clear();
    m_website = nullptr;
    m_mode = nullptr;
    m_category = nullptr;
    m_app = nullptr;
    m_appIds.clear();
    m_websiteError = nullptr;
    m_websiteErrorText = nullptr;

    const SheetForm& form = m_store.store().form();
    const Lang lang = m_store.store().lang();
    // Records the mode these fields are built for; refresh compares it with the form's and
    // rebuilds when they differ.
    m_builtMode = form.mode;
    const SheetLook look = sheetLook(m_kind);
    const bool website = std::holds_alternative<AddWebsiteSheet>(m_kind);

    m_body = new QWidget(this);
    auto* column = sheetColumn(m_body, sheetSpacing);
    column->addWidget(new TextLabel(
        localText(look.title, lang), TextFace::style(TextStyle::sheetTitle), ColourRole::of(&Palette::text)));

    if (std::holds_alternative<EditWordSheet>(m_kind)) {
        addWordField(column);
    } else if (std::holds_alternative<EditReplacementSheet>(m_kind)) {
        addCorrectionFields(column);
    } else if (std::holds_alternative<AddDictionarySheet>(m_kind)) {
        // Segment 0 is recognise and segment 1 is correct; the click handler and refresh rely on
        // the same mapping.
        m_mode = new Segmented({localText(K::recogniseWord, lang), localText(K::alwaysCorrectChoice, lang)},
            form.mode == SheetForm::Mode::recognise ? 0 : 1);
        m_mode->setThumbHeight(28);
        m_mode->setWidth(Segmented::Width::fit);
        connect(m_mode, &Segmented::segmentClicked, this, [this](int index) {
            // Changing the mode keeps the typed texts and clears a shown error.
            m_store.store().editForm([index](SheetForm& edited) {
                edited.mode = index == 0 ? SheetForm::Mode::recognise : SheetForm::Mode::correct;
                edited.error.reset();
            });
        });
        column->addWidget(m_mode, 0, Qt::AlignLeading);
        auto* help = new TextLabel(
            localText(form.mode == SheetForm::Mode::recognise ? K::recogniseHelp : K::alwaysCorrectHelp, lang),
            TextFace::style(TextStyle::caption), ColourRole::of(&Palette::textSecondary));
        help->setWrap(TextBlock::Wrap::words);
        column->addWidget(help);
        if (form.mode == SheetForm::Mode::recognise)
            addWordField(column);
        else
            addCorrectionFields(column);
    } else if (std::holds_alternative<AddSpellingSheet>(m_kind)) {
        column->addWidget(labelled(localText(K::whenItWrites, lang), field(SheetForm::Field::from, true)));
        column->addWidget(labelled(localText(K::writeItAs, lang), field(SheetForm::Field::to, false)));
    } else if (website) {
        addWebsiteFields(column);
    }

    // Built for the website sheet as well, so that refresh can set its text and visibility without
    // a null test.
    m_errorRow = errorLine(TextFace::style(TextStyle::caption), 13, m_errorText);
    column->addWidget(m_errorRow);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = new AppButton(localText(K::cancel, lang), {.kind = AppButtonStyle::Kind::secondary, .height = 32});
    m_primary = new AppButton(localText(look.primary, lang), {.kind = AppButtonStyle::Kind::primary, .height = 32});
    for (AppButton* button : {m_cancel, m_primary}) {
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // A click on a button then leaves the keyboard focus where it was, for instance in the
        // field being typed in.
        button->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(button);
    }
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { cancel(); });
    connect(m_primary, &QAbstractButton::clicked, this, [this] { submit(); });
    if (website)
        column->addSpacing(4);
    column->addLayout(buttons);

    // A child made after its parent was shown stays hidden by itself; adding it to the layout of a
    // visible sheet also gets it shown.
    layout()->addWidget(m_body);
    // Fills in error marks and button state, which the new widgets do not have yet. m_builtMode
    // already equals the form's mode here, so refresh does not come back into rebuild.
    refresh();
}

void SheetView::addWordField(QVBoxLayout* column)
{
    column->addWidget(labelled(localText(K::wordField, m_store.store().lang()), field(SheetForm::Field::term, true)));
}

// Only the first field asks for the focus, so that the two do not compete for it.
void SheetView::addCorrectionFields(QVBoxLayout* column)
{
    const Lang lang = m_store.store().lang();
    column->addWidget(labelled(localText(K::whenItWrites, lang), field(SheetForm::Field::from, true)));
    column->addWidget(labelled(localText(K::changeItTo, lang), field(SheetForm::Field::to, false)));
}

// Website and application exclude each other in the form: the handler of each stores its own value
// and clears the other. Typing a website after choosing an application thus empties form.app, and
// the next refresh selects row -1 in the picker.
void SheetView::addWebsiteFields(QVBoxLayout* column)
{
    const Lang lang = m_store.store().lang();
    // The widgets made here without a parent get one as soon as they join a layout that is
    // installed on a widget, and so end up below m_body.
    auto* site = new QWidget;
    auto* siteColumn = sheetColumn(site, 6);
    siteColumn->addWidget(new TextLabel(localText(K::websiteField, lang),
        TextFace::style(TextStyle::label, FontWeight::medium), ColourRole::of(&Palette::text)));
    m_website = new WebsiteField;
    m_website->setBoundText(qtText(m_store.store().form().website));
    m_website->field()->setFocusOnAppear(true);
    connect(m_website, &WebsiteField::textTyped, this, [this](const QString& text) {
        // A typed website takes the place of a chosen application.
        m_store.store().editForm([typed = text.toStdString()](SheetForm& form) {
            form.website = typed;
            form.app.clear();
            form.error.reset();
        });
    });
    // The focus is kept in the form too, because refresh hands websiteFocused back to the field;
    // without this handler a refresh would apply an outdated value.
    connect(m_website, &WebsiteField::focusChanged, this, [this](bool focused) {
        m_store.store().editForm([focused](SheetForm& form) { form.websiteFocused = focused; });
    });
    // The check is asked for when editing ends, not at each keystroke; typing only clears the
    // error.
    connect(m_website, &WebsiteField::editingEnded, this, [this] { m_store.store().validateWebsiteField(); });
    siteColumn->addWidget(m_website);
    m_websiteError = errorLine(TextFace::fixed(12, 13, FontWeight::regular), 12, m_websiteErrorText);
    siteColumn->addWidget(m_websiteError);
    column->addWidget(site);
    addAppPicker(column);

    auto* kind = new QWidget;
    auto* kindColumn = sheetColumn(kind, 6);
    kindColumn->addWidget(new TextLabel(localText(K::appKindField, lang),
        TextFace::style(TextStyle::label, FontWeight::medium), ColourRole::of(&Palette::text)));
    QStringList titles;
    // The first row stays selected when the form's category is not in the table.
    int selected = 0;
    for (std::size_t index = 0; index < sheetCategories.size(); ++index) {
        titles.append(localText(sheetCategories[index].second, lang));
        if (sheetCategories[index].first == m_store.store().form().websiteCategory)
            selected = static_cast<int>(index);
    }
    m_category = new ChoiceDropdown(titles, selected);
    connect(m_category, &ChoiceDropdown::chosen, this, [this](int index) {
        // at() throws for an index outside the table, and also for a negative one, which the cast
        // turns into a very large number.
        const StyleCategory category = sheetCategories.at(static_cast<std::size_t>(index)).first;
        m_store.store().editForm([category](SheetForm& form) { form.websiteCategory = category; });
    });
    // The website field's focus ring reaches beyond its box: the dropdown
    // stands in by as much, so that the two boxes line up.
    auto* dropdownRow = new QHBoxLayout;
    dropdownRow->setContentsMargins(WebsiteField::ringReach, 0, WebsiteField::ringReach, 0);
    dropdownRow->addWidget(m_category);
    kindColumn->addLayout(dropdownRow);
    column->addWidget(kind);
}

// With no applications known it adds nothing and m_app stays null, which is what lets the
// installedAppsChanged handler try again later.
void SheetView::addAppPicker(QVBoxLayout* column)
{
    const std::vector<InstalledApps::App> apps = m_store.installedApps();
    if (apps.empty())
        return;
    const Lang lang = m_store.store().lang();
    QStringList names;
    for (const InstalledApps::App& app : apps) {
        names.append(qtText(app.name));
        m_appIds.push_back(app.id);
    }
    // shownApp searches m_appIds, so the ids have to be complete before this call.
    m_app = new ChoiceDropdown(names, shownApp());
    m_app->setPlaceholder(localText(K::chooseApp, lang));
    // Icons already at hand are set right away, later ones through the found signal. The picker is
    // the context of that connection, so deleting the picker in a rebuild also ends the
    // connection.
    if (AppIcons* icons = m_store.appIcons()) {
        for (std::size_t index = 0; index < m_appIds.size(); ++index)
            if (const std::optional<QImage> icon = icons->icon(m_appIds[index]))
                m_app->setIcon(static_cast<int>(index), *icon);
        // Icons are looked up off the main thread; each comes when found.
        connect(icons, &AppIcons::found, m_app, [this, icons](const QString& appId) {
            // The position in m_appIds is the picker's row: the third id sets the icon of row 2.
            // An icon may also be announced for an application that is not offered here, and is
            // then passed over.
            const auto found = std::find(m_appIds.begin(), m_appIds.end(), appId.toStdString());
            if (found == m_appIds.end())
                return;
            if (const std::optional<QImage> icon = icons->icon(*found))
                m_app->setIcon(static_cast<int>(found - m_appIds.begin()), *icon);
        });
    }
    connect(m_app, &ChoiceDropdown::chosen, this, [this](int index) {
        // A chosen application takes the place of a typed website.
        m_store.store().editForm([id = m_appIds.at(static_cast<std::size_t>(index))](SheetForm& form) {
            form.app = id;
            form.website.clear();
            form.error.reset();
        });
    });
    auto* group = new QWidget;
    auto* groupColumn = sheetColumn(group, 6);
    groupColumn->addWidget(new TextLabel(localText(K::appField, lang),
        TextFace::style(TextStyle::label, FontWeight::medium), ColourRole::of(&Palette::text)));
    auto* pickerRow = new QHBoxLayout;
    pickerRow->setContentsMargins(WebsiteField::ringReach, 0, WebsiteField::ringReach, 0);
    pickerRow->addWidget(m_app);
    groupColumn->addLayout(pickerRow);
    column->addWidget(group);
}

// Gives the picker's row for the form's application, or -1 when none is chosen or the chosen one
// is not offered. With the ids a, b and c and b in the form, the result is 1.
int SheetView::shownApp() const
{
    const std::string& chosen = m_store.store().form().app;
    const auto found = std::find(m_appIds.begin(), m_appIds.end(), chosen);
    return chosen.empty() || found == m_appIds.end() ? -1 : static_cast<int>(found - m_appIds.begin());
}

// The group is returned without a parent; the caller has to add it to a layout, which gives it
// one.
QWidget* SheetView::labelled(const QString& label, QWidget* input)
{
    auto* group = new QWidget;
    auto* column = sheetColumn(group, 6);
    column->addWidget(
        new TextLabel(label, TextFace::style(TextStyle::label, FontWeight::medium), ColourRole::of(&Palette::text)));
    column->addWidget(input);
    return group;
}

// Ties one text member of the form to a new input. The pointer to member serves both directions:
// the typing handler writes through it, and refresh reads through the copy kept in m_fieldValues.
// A field other than term or from is tied to SheetForm::to, so a new kind of text field needs its
// own branch here.
QField* SheetView::field(SheetForm::Field which, bool focused)
{
    const SheetForm& form = m_store.store().form();
    const std::optional<K> placeholder = SheetRules::placeholder(m_kind, form.mode, which);
    auto* input = new QField(placeholder ? localText(*placeholder, m_store.store().lang()) : QString());
    std::string SheetForm::*value = which == SheetForm::Field::term ? &SheetForm::term
        : which == SheetForm::Field::from                           ? &SheetForm::from
                                                                    : &SheetForm::to;
    input->setBoundText(qtText(m_store.store().form().*value));
    input->setFocusOnAppear(focused);
    connect(input->field(), &NaturalTextField::textTyped, this, [this, value](const QString& text) {
        m_store.store().editForm([value, typed = text.toStdString()](SheetForm& form) { form.*value = typed; });
    });
    // These three lists run in parallel: refresh uses one index for the input, its form member and
    // its error mark, so they must be appended to together and in the same order.
    m_fields.append(input);
    m_fieldValues.append(value);
    m_fieldNames.append(which);
    return input;
}

// Hands out two things: the row, hidden at first, as the result, and its label through the
// reference, so that refresh can set the text and show the row separately. The label's stretch
// gives it all the width beside the symbol, within which it wraps.
QWidget* SheetView::errorLine(const TextFace& face, double symbolSize, TextLabel*& text)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new SymbolView("exclamationmark.triangle", symbolSize, ColourRole::of(&Palette::dangerInk)), 0,
        Qt::AlignVCenter);
    text = new TextLabel({}, face, ColourRole::of(&Palette::dangerInk));
    text->setWrap(TextBlock::Wrap::words);
    row->addWidget(text, 1, Qt::AlignVCenter);
    line->hide();
    return line;
}

void SheetView::refresh()
{
    const SheetForm& form = m_store.store().form();
    // Another mode needs other fields, which setting values cannot bring about. rebuild runs
    // refresh itself at its end, so this run stops here.
    if (std::holds_alternative<AddDictionarySheet>(m_kind) && m_builtMode != form.mode) {
        rebuild();
        return;
    }
    const bool website = std::holds_alternative<AddWebsiteSheet>(m_kind);
    const QString error = form.error ? qtText(*form.error) : QString();
    for (int index = 0; index < m_fields.size(); ++index) {
        m_fields[index]->setBoundText(qtText(form.*m_fieldValues[index]));
        m_fields[index]->setHasError(form.marks(m_fieldNames[index]));
    }
    if (m_mode != nullptr)
        m_mode->setSelected(form.mode == SheetForm::Mode::recognise ? 0 : 1);
    // m_websiteError and m_websiteErrorText are made together with m_website, so this one test
    // covers all three.
    if (m_website != nullptr) {
        m_website->setBoundText(qtText(form.website));
        m_website->setHasError(form.marks(SheetForm::Field::website));
        m_website->setFocused(form.websiteFocused);
        m_websiteErrorText->setText(error);
        m_websiteError->setVisible(form.error.has_value());
    }
    if (m_app != nullptr)
        m_app->setSelected(shownApp());
    if (m_category != nullptr) {
        for (std::size_t index = 0; index < sheetCategories.size(); ++index) {
            // A category that is not in the table matches no row and leaves the dropdown's
            // selection as it was.
            if (sheetCategories[index].first == form.websiteCategory)
                m_category->setSelected(static_cast<int>(index));
        }
    }
    m_errorText->setText(error);
    // The website sheet shows the error under its own field, so this row stays hidden there
    // although its text is set.
    m_errorRow->setVisible(form.error.has_value() && !website);

    const bool disabled = SheetRules::primaryDisabled(m_kind, form);
    m_primary->setEnabled(!disabled);
    m_primary->setOpacity(disabled ? sheetDisabledOpacity : 1.0);
}

// Closes nothing by itself: it only clears the store's sheet, and whatever presents this view has
// to follow that change.
void SheetView::cancel()
{
    // The typed values stay in the form: the next sheet that opens resets it.
    m_store.store().setSheet(std::nullopt);
}

void SheetView::submit()
{
    // Return and Enter get here without passing through the button, so disabling the button would
    // not be enough to hold them back.
    if (SheetRules::primaryDisabled(m_kind, m_store.store().form()))
        return;
    m_store.store().submitSheet();
}

// The keys handled here go no further. Qt reports the main key as Key_Return and the one on the
// keypad as Key_Enter, so both are listed.
void SheetView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        cancel();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        submit();
        return;
    default:
        SheetCard::keyPressEvent(event);
    }
}

} // namespace zorvi::app
