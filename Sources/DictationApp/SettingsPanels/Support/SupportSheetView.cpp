/*
 * Lays out the support message sheet and keeps it in step with its model. Typing, the buttons and
 * the key shortcuts call the model, and its `changed` signal runs `follow`, which copies the state
 * back into the widgets. The sheet itself holds no message state. Ctrl+Return is caught in two
 * places, because the editor would otherwise consume it before the sheet sees it.
 */
#include "SettingsPanels/Support/SupportSheetView.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/Drawing/SymbolTile.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Models/SupportSheetModel.h"
#include "QtSupport/LocalText.h"
#include "SettingsPanels/Support/SupportEditor.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// A symbol and a text in one colour, 6 apart, in the style of the reply note.
QHBoxLayout* supportNoteLine(const std::string& symbol, ColourRole colour, TextLabel* text)
{
    // The layout has no parent here; the caller must add it to another layout or set it on a
    // widget, which then takes ownership.
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(new SymbolView(symbol, 12, colour), 0, Qt::AlignVCenter);
    line->addWidget(text, 0, Qt::AlignVCenter);
    return line;
}

} // namespace

SupportSheetView::SupportSheetView(SupportSheetModel& model, QWidget* parent)
    : SheetCard(parent)
    , m_model(model)
{
    const Lang lang = m_model.lang();
    setFixedWidth(sheetWidth);
    auto* column = new QVBoxLayout(this);
    setPadding({.leading = 24, .top = 22, .trailing = 24, .bottom = 18});
    column->setSpacing(14);

    column->addWidget(new SymbolTile(m_model.symbol().toStdString(), 16, ColourRole::of(&Palette::accentSoft),
                          ColourRole::of(&Palette::accentInk)),
        0, Qt::AlignLeading);

    column->addWidget(
        new TextLabel(m_model.title(), TextFace::style(TextStyle::sheetTitle), ColourRole::of(&Palette::text)));

    m_editor = new SupportEditor(m_model.placeholder());
    column->addWidget(m_editor);

    const TextFace note = TextFace::style(TextStyle::caption);
    auto* reply = supportNoteLine("envelope", ColourRole::of(&Palette::textMuted),
        new TextLabel(localText(K::supportReplyNote, lang), note, ColourRole::of(&Palette::textMuted)));
    reply->addSpacing(8);
    reply->addStretch(1);
    m_counter = new TextLabel(QString(), note, ColourRole::of(&Palette::textMuted));
    // Equal-width digits keep the counter from shifting as the numbers change.
    m_counter->setTabularDigits(true);
    // "12 / 4,000" reads left to right in every language.
    m_counter->setLayoutDirection(Qt::LeftToRight);
    reply->addWidget(m_counter, 0, Qt::AlignVCenter);
    column->addLayout(reply);

    m_problemRow = new QWidget;
    m_problem = new TextLabel(QString(), note, ColourRole::of(&Palette::dangerInk));
    m_problem->setWrap(TextBlock::Wrap::words);
    auto* problem = supportNoteLine("exclamationmark.triangle", ColourRole::of(&Palette::dangerInk), m_problem);
    // Item 0 is the symbol and item 1 the text; the stretch lets the text fill the row, so that a
    // long problem wraps across its full width.
    problem->setStretch(1, 1);
    m_problemRow->setLayout(problem);
    column->addWidget(m_problemRow);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = new AppButton(localText(K::cancel, lang), {.kind = AppButtonStyle::Kind::secondary, .height = 32});
    m_send = new AppButton(localText(K::sendAction, lang), {.kind = AppButtonStyle::Kind::primary, .height = 32});
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_send);
    column->addLayout(buttons);

    // When the model answers typed text with `changed`, `follow` hands the same text to
    // `setBoundText`, which returns at once, so the round trip ends there.
    connect(m_editor, &SupportEditor::textTyped, this, [this](const QString& text) { m_model.setText(text); });
    connect(m_cancel, &AppButton::clicked, this, [this] { m_model.cancel(); });
    connect(m_send, &AppButton::clicked, this, [this] { m_model.send(); });
    connect(&m_model, &SupportSheetModel::changed, this, [this] { follow(); });
    // Ctrl+Return in the editor sends; a plain Return is a new line.
    m_editor->editor()->installEventFilter(this);
    // Fills in the counter, problem row and button state, which were created empty or with
    // defaults above.
    follow();
}

void SupportSheetView::follow()
{
    // Once the model is closed, the sheet keeps showing its last state instead of being updated
    // from a model that no longer has a message open.
    if (!m_model.isOpen())
        return;
    m_editor->setBoundText(m_model.text());
    m_editor->setContentDirection(
        m_model.direction() == TextDirection::rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    m_editor->setOverLimit(m_model.isOverLimit());
    m_counter->setText(m_model.counter());
    m_counter->setColour(ColourRole::of(m_model.isOverLimit() ? &Palette::dangerInk : &Palette::textMuted));
    const std::optional<QString> problem = m_model.problem();
    m_problem->setText(problem.value_or(QString()));
    // The whole row is hidden, not just its text, so that the warning symbol disappears too and
    // the column closes the gap.
    m_problemRow->setVisible(problem.has_value());
    m_send->setEnabled(m_model.canSend());
    // Opacity is read from the button after enabling it, so the dimmed look matches its actual
    // state.
    m_send->setOpacity(m_send->isEnabled() ? 1.0 : 0.4);
}

void SupportSheetView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        m_model.cancel();
        // Returning without the base call leaves the event accepted, so Escape does not travel on
        // to the parent widget.
        return;
    }
    // Reached when the focus is on something other than the editor, whose own presses are taken by
    // the event filter.
    if (isSendChord(*event)) {
        m_model.send();
        return;
    }
    SheetCard::keyPressEvent(event);
}

bool SupportSheetView::isSendChord(const QKeyEvent& event)
{
    // Return is the main key and Enter the one on the keypad. Only Ctrl is tested, so
    // Ctrl+Shift+Return counts as well.
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        && event.modifiers().testFlag(Qt::ControlModifier);
}

bool SupportSheetView::eventFilter(QObject* watched, QEvent* event)
{
    // The editor would take Ctrl+Return as a new line.
    if (watched == m_editor->editor() && event->type() == QEvent::KeyPress
        && isSendChord(*static_cast<QKeyEvent*>(event))) {
        // Returning true stops the event here: the editor adds no line, and the press cannot reach
        // `keyPressEvent` and send a second time.
        m_model.send();
        return true;
    }
    return SheetCard::eventFilter(watched, event);
}

} // namespace zorvi::app
