/*
 * Builds the sheet for deleting an account and keeps it in step with the model's form. Typing,
 * focus changes and button clicks go out to AccountPanelModel; its formChanged signal brings
 * control back to follow(), which copies the form's text, focus, error and running state into the
 * widgets. The constructor builds the whole tree, connects it and then calls follow() once, so a
 * form that already holds text or an error shows at once. The model is held by reference and must
 * outlive the sheet.
 */
#include "MainPages/Account/DeleteAccountSheetView.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/Drawing/SymbolTile.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Fields/NaturalTextField.h"
#include "Kit/Status/FilledTag.h"
#include "Kit/Text/TextLabel.h"
#include "MainPages/Account/DeleteConfirmField.h"
#include "Models/AccountPanelModel.h"
#include "QtSupport/LocalText.h"
#include "Settings/DeleteConfirmation.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

TextFace deleteSheetBodyFace()
{
    // A line spacing of 0.35 times the size.
    TextFace face = TextFace::fixed(13.5, 15, FontWeight::regular);
    // Each sum comes to 1.6 times the size: 21.6 for the English 13.5 and 24 for the Arabic 15.
    face.english.line = 1.25 * 13.5 + 0.35 * 13.5;
    face.arabic.line = 1.25 * 15 + 0.35 * 15;
    return face;
}

// "Type DELETE to confirm", the word on a grey tag in a monospaced face.
QWidget* deleteSheetPrompt(Lang lang)
{
    // Has no parent yet; the layout that takes it in gives it one.
    auto* prompt = new QWidget;
    auto* line = new QHBoxLayout(prompt);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    const TextFace face = TextFace::fixed(13, 14.5, FontWeight::medium);
    line->addWidget(new TextLabel(localText(K::typeLead, lang), face, ColourRole::of(&Palette::text)));
    const TextFace mono = TextFace::fixed(12.5, 14, FontWeight::semibold);
    line->addWidget(new FilledTag(qtText(DeleteConfirmation::word),
        FilledTag::Look {
            .face = mono,
            .text = ColourRole::of(&Palette::text),
            .fill = ColourRole::of(&Palette::tagNeutral),
            .corner = 5,
            .hPadding = 6,
            .vPadding = 1,
            .family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family(),
        }));
    line->addWidget(new TextLabel(localText(K::typeTrail, lang), face, ColourRole::of(&Palette::text)));
    line->addStretch(1);
    return prompt;
}

} // namespace

DeleteAccountSheetView::DeleteAccountSheetView(AccountPanelModel& model, QWidget* parent)
    : SheetCard(parent)
    , m_model(model)
{
    // Read once: follow() sets no translated text, so the labels keep the language the sheet was
    // built in.
    const Lang lang = m_model.lang();
    setFixedWidth(sheetWidth);
    auto* column = new QVBoxLayout(this);
    setPadding({.leading = 24, .top = 22, .trailing = 24, .bottom = 18});
    column->setSpacing(14);

    column->addWidget(
        new SymbolTile("trash", 18, ColourRole::of(&Palette::dangerSoft), ColourRole::of(&Palette::dangerInk)), 0,
        Qt::AlignLeading);

    auto* message = new QVBoxLayout;
    message->setSpacing(6);
    message->addWidget(new TextLabel(
        localText(K::deleteTitle, lang), TextFace::style(TextStyle::sheetTitle), ColourRole::of(&Palette::text)));
    auto* body
        = new TextLabel(localText(K::deleteBody, lang), deleteSheetBodyFace(), ColourRole::of(&Palette::textSecondary));
    body->setWrap(TextBlock::Wrap::words);
    message->addWidget(body);
    column->addLayout(message);

    auto* confirm = new QVBoxLayout;
    confirm->setSpacing(6);
    confirm->addWidget(deleteSheetPrompt(lang));
    m_field = new DeleteConfirmField;
    confirm->addWidget(m_field);
    m_errorRow = new QWidget;
    auto* errorLine = new QHBoxLayout(m_errorRow);
    errorLine->setContentsMargins(0, 0, 0, 0);
    errorLine->setSpacing(6);
    auto* warning = new SymbolView("exclamationmark.triangle", 12, ColourRole::of(&Palette::dangerInk));
    // The icon sits in a holder with a stretch below it and 2 pixels above, so that it stays
    // beside the first line when a long error wraps.
    auto* warningHolder = new QWidget;
    auto* warningColumn = new QVBoxLayout(warningHolder);
    warningColumn->setContentsMargins(0, 2, 0, 0);
    warningColumn->addWidget(warning);
    warningColumn->addStretch(1);
    errorLine->addWidget(warningHolder, 0, Qt::AlignTop);
    // Starts empty; follow() fills it from the form.
    m_error = new TextLabel(QString(), TextFace::style(TextStyle::caption), ColourRole::of(&Palette::dangerInk));
    m_error->setWrap(TextBlock::Wrap::words);
    errorLine->addWidget(m_error, 1);
    confirm->addWidget(m_errorRow);
    column->addLayout(confirm);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 4, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = new AppButton(localText(K::cancel, lang), AppButtonStyle {.kind = AppButtonStyle::Kind::secondary});
    m_delete = new AppButton(localText(K::deleteButton, lang), AppButtonStyle {.kind = AppButtonStyle::Kind::danger});
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_delete);
    column->addLayout(buttons);

    connect(m_field->field(), &NaturalTextField::textTyped, this,
        [this](const QString& text) { m_model.typeConfirmation(text.toStdString()); });
    connect(m_field->field(), &NaturalTextField::focusChanged, this,
        [this](bool focused) { m_model.setConfirmFocused(focused); });
    connect(m_cancel, &AppButton::clicked, this, [this] { m_model.cancelDelete(); });
    connect(m_delete, &AppButton::clicked, this, [this] { m_model.confirmDelete(); });
    // With this as the context object, the connection ends with the sheet, and a model that lives
    // longer cannot call into a deleted one.
    connect(&m_model, &AccountPanelModel::formChanged, this, [this] { follow(); });
    // Must come last: follow() uses the field, both buttons and the error row, and by now the
    // layouts have given the row a parent. Showing a widget without a parent would open it as a
    // window of its own.
    follow();
}

// Copies the whole form into the widgets each time instead of tracking what changed, so it can be
// called at any moment and any number of times.
void DeleteAccountSheetView::follow()
{
    const SheetForm& form = m_model.form();
    m_field->field()->setBoundText(QString::fromStdString(form.confirmText));
    m_field->setFocused(form.confirmFocused);
    const bool confirmed = DeleteConfirmation::isConfirmed(form.confirmText);
    // Both conditions count: the confirmed word opens the button, and a running deletion closes it
    // again, so a second click cannot start another.
    m_delete->setEnabled(confirmed && !form.deleting);
    // Reads the enabled state just set, so it has to follow setEnabled(): 1.0 when open, 0.4 when
    // closed.
    m_delete->setOpacity(m_delete->isEnabled() ? 1.0 : 0.4);
    m_cancel->setEnabled(!form.deleting);
    m_errorRow->setVisible(form.error.has_value());
    // Without an error the label is emptied as well as hidden, so no old message stays in it.
    m_error->setText(QString::fromStdString(form.error.value_or(std::string())));
}

void DeleteAccountSheetView::keyPressEvent(QKeyEvent* event)
{
    // Returning without the base call leaves the key handled here, so it goes no further up.
    if (event->key() == Qt::Key_Escape) {
        m_model.cancelDelete();
        return;
    }
    // Return deletes nothing: only the button does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    SheetCard::keyPressEvent(event);
}

} // namespace zorvi::app
