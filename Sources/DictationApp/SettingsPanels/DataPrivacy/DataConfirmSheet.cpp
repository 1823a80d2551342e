/*
 * Lays out a confirmation card for a destructive data choice: a trash tile, a title, a body and
 * two buttons. One DataSheet value picks all the wording, through dataSheetTexts(). The answer
 * leaves through two callbacks, and the card neither deletes anything nor closes itself.
 * Cancelling can come from the button or the keyboard, confirming only from its button.
 */
#include "SettingsPanels/DataPrivacy/DataConfirmSheet.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/Drawing/SymbolTile.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "QtSupport/LocalText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

struct DataSheetTexts {
    K title;
    K body;
    K confirm;
};

// The title, body and confirm label travel together, so a sheet cannot show one choice's warning
// above another's button.
DataSheetTexts dataSheetTexts(DataSheet sheet)
{
    switch (sheet) {
    case DataSheet::deleteAll:
        return {K::deleteAllTitle, K::deleteAllBody, K::deleteAllButton};
    case DataSheet::autoDelete:
        return {K::autoDeleteTitle, K::autoDeleteBody, K::enableAutoDelete};
    case DataSheet::never:
        return {K::neverTitle, K::neverBody, K::deleteAllData};
    }
    // Reached only by a value outside the named cases, which gets the delete-all wording.
    return {K::deleteAllTitle, K::deleteAllBody, K::deleteAllButton};
}

TextFace sheetFace(double english, double arabic, FontWeight weight, double englishLine, double arabicLine)
{
    TextFace face = TextFace::fixed(english, arabic, weight);
    face.english.line = englishLine;
    face.arabic.line = arabicLine;
    return face;
}

} // namespace

// The cancel callback is kept as a member because keyPressEvent() needs it too, while the confirm
// callback lives only inside its click connection. Either may be empty, and its button then does
// nothing.
DataConfirmSheet::DataConfirmSheet(
    DataSheet sheet, Lang lang, std::function<void()> cancel, std::function<void()> confirm, QWidget* parent)
    : SheetCard(parent)
    , m_onCancel(std::move(cancel))
    , m_cancel(new AppButton(localText(K::cancel, lang), {.kind = AppButtonStyle::Kind::secondary, .height = 32}))
    , m_confirm(new AppButton(
          localText(dataSheetTexts(sheet).confirm, lang), {.kind = AppButtonStyle::Kind::danger, .height = 32}))
{
    const DataSheetTexts texts = dataSheetTexts(sheet);
    setFixedWidth(440);
    auto* column = new QVBoxLayout(this);
    setPadding({.leading = 22, .top = 22, .trailing = 22, .bottom = 18});
    column->setSpacing(12);

    column->addWidget(
        new SymbolTile("trash", 17, ColourRole::of(&Palette::dangerSoft), ColourRole::of(&Palette::dangerInk)));

    auto* title = new TextLabel(localText(texts.title, lang), sheetFace(17, 18.5, FontWeight::semibold, 22, 28),
        ColourRole::of(&Palette::text));
    title->setWrap(TextBlock::Wrap::words);
    column->addWidget(title);
    auto* body = new TextLabel(localText(texts.body, lang), sheetFace(14, 15.5, FontWeight::regular, 21, 26),
        ColourRole::of(&Palette::textSecondary));
    body->setWrap(TextBlock::Wrap::words);
    column->addWidget(body);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 2, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);

    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (m_onCancel)
            m_onCancel();
    });
    connect(m_confirm, &QAbstractButton::clicked, this, [confirm = std::move(confirm)] {
        if (confirm)
            confirm();
    });
    // A plain QWidget takes no focus by default, and the sheet needs it to receive key presses
    // directly.
    setFocusPolicy(Qt::StrongFocus);
}

void DataConfirmSheet::keyPressEvent(QKeyEvent* event)
{
    // Cancel is the default button: Return, like Escape, keeps everything.
    const int key = event->key();
    // Without a cancel callback these keys go on to the base class like any other.
    if ((key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) && m_onCancel) {
        m_onCancel();
        return;
    }
    SheetCard::keyPressEvent(event);
}

} // namespace zorvi::app
