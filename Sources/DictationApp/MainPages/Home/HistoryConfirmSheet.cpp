/*
 * Asks for a decision about one history row and passes the answer to the history model. The kind
 * of sheet, deletion or flagging, is read from the sheet value and picks the symbol, the wording,
 * the button style and what the keys do. Buttons and keys both end in cancel or confirm, and each
 * of these clears the model's sheet. The sheet holds its own copy of the row but only a reference
 * to the model, which must outlive it.
 */
#include "MainPages/Home/HistoryConfirmSheet.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/Drawing/RoundedBox.h"
#include "Kit/Drawing/SymbolTile.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "QtSupport/LocalText.h"
#include "Text/BidiText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace zorvi::app {

HistoryConfirmSheet::HistoryConfirmSheet(HistorySheet sheet, HomeHistoryModel& home, Lang lang, QWidget* parent)
    : SheetCard(parent)
    , m_sheet(std::move(sheet))
    , m_home(home)
    , m_lang(lang)
{
    const bool deleting = m_sheet.kind == HistorySheet::Kind::deleteRow;
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    setPadding({.leading = 24, .top = 22, .trailing = 24, .bottom = 18});
    column->setSpacing(14);

    column->addWidget(new SymbolTile(deleting ? "trash" : "flag", 16,
                          ColourRole::of(deleting ? &Palette::dangerSoft : &Palette::accentSoft),
                          ColourRole::of(deleting ? &Palette::dangerInk : &Palette::accentInk)),
        0, Qt::AlignLeading);

    auto* title = new TextLabel(localText(deleting ? K::deleteTranscriptTitle : K::flagTitle, lang),
        TextFace {
            .english = {.size = 17, .weight = FontWeight::semibold, .line = 22},
            .arabic = {.size = 18.5, .weight = FontWeight::semibold, .line = 28},
        },
        ColourRole::of(&Palette::text));
    title->setWrap(TextBlock::Wrap::words);
    column->addWidget(title);
    if (!deleting) {
        auto* body = new TextLabel(localText(K::flagBody, lang),
            TextFace {
                .english = {.size = 14, .weight = FontWeight::regular, .line = 21},
                .arabic = {.size = 15.5, .weight = FontWeight::regular, .line = 26},
            },
            ColourRole::of(&Palette::textSecondary));
        body->setWrap(TextBlock::Wrap::words);
        column->addWidget(body);
    }

    // The transcript in its own direction, whatever the interface's.
    auto* previewBox = new RoundedBox(ColourRole::of(&Palette::sidebar), 10);
    previewBox->setPadding({.leading = 12, .top = 10, .trailing = 12, .bottom = 10});
    auto* previewRow = new QHBoxLayout(previewBox);
    const QString shown = previewText(m_sheet.row.text);
    // The text is already on one line here, so the end is elided instead of wrapped.
    m_preview = new TextLabel(shown, TextFace::fixed(15, FontWeight::regular), ColourRole::of(&Palette::textSecondary));
    m_preview->setOverflow(TextBlock::Overflow::elideEnd);
    m_preview->setDirectionRule(TextLabel::Direction::content);
    const bool rtl = BidiText::naturalDirection(shown.toStdString()) == TextDirection::rightToLeft;
    m_preview->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // AlignAbsolute keeps Qt from mirroring the side: in a right-to-left widget a plain AlignRight
    // would mean the left edge.
    m_preview->setAlignment(rtl ? (Qt::AlignRight | Qt::AlignAbsolute) : (Qt::AlignLeft | Qt::AlignAbsolute));
    // A small minimum lets a long transcript shrink and be elided instead of widening the sheet.
    m_preview->setMinimumWidth(10);
    previewRow->addWidget(m_preview, 1);
    column->addWidget(previewBox);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 2, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = new AppButton(localText(K::cancel, lang), {.kind = AppButtonStyle::Kind::secondary, .height = 32});
    m_confirm = new AppButton(localText(deleting ? K::yesDeleteIt : K::sendAction, lang),
        {.kind = deleting ? AppButtonStyle::Kind::danger : AppButtonStyle::Kind::primary, .height = 32});
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);

    connect(m_cancel, &QAbstractButton::clicked, this, [this] { cancel(); });
    connect(m_confirm, &QAbstractButton::clicked, this, [this] { confirm(); });
}

QString HistoryConfirmSheet::previewText(const std::string& text)
{
    QString shown = qtText(text);
    // The pair goes first, so that "a\r\nb" becomes "a b"; replacing the single characters first
    // would leave two spaces.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    shown.replace(u'\n', u' ');
    shown.replace(u'\r', u' ');
    return shown;
}

void HistoryConfirmSheet::cancel()
{
    m_home.setSheet(std::nullopt);
}

void HistoryConfirmSheet::confirm()
{
    // The sheet closes first; the model answers with a toast.
    const HistorySheet sheet = m_sheet;
    // Everything needed later is taken out of the members before the sheet is cleared. Nothing
    // after setSheet touches this object, so the model calls hold even if clearing the sheet
    // destroys the widget. Keep new code here to the locals too.
    HomeHistoryModel& home = m_home;
    const Lang lang = m_lang;
    home.setSheet(std::nullopt);
    if (sheet.kind == HistorySheet::Kind::deleteRow)
        home.deleteRow(sheet.row, lang);
    else
        home.flag(sheet.row, lang);
}

QSize HistoryConfirmSheet::sizeHint() const
{
    // The height is asked for at the fixed width because the title and the body wrap, so their
    // line count depends on it.
    return {sheetWidth, layout()->heightForWidth(sheetWidth)};
}

// Return and Enter confirm a flagging but cancel a deletion, so a stray key press cannot delete a
// row. Escape cancels a flagging here; for a deletion it goes on to SheetCard, as does any other
// key. A key answered here returns at once and does not reach the base class.
void HistoryConfirmSheet::keyPressEvent(QKeyEvent* event)
{
    const bool deleting = m_sheet.kind == HistorySheet::Kind::deleteRow;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Deleting takes a click: Return only cancels it.
        if (deleting)
            cancel();
        else
            confirm();
        return;
    case Qt::Key_Escape:
        if (!deleting) {
            cancel();
            return;
        }
        break;
    default:
        break;
    }
    SheetCard::keyPressEvent(event);
}

} // namespace zorvi::app
