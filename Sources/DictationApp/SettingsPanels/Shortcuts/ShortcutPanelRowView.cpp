/*
 * Builds one row of the shortcut list from a snapshot of the model taken in the constructor:
 * title, key caps, recording capsule, buttons and error text. Nothing in the row updates its
 * contents afterwards, so a model change shows only when a new row is built. User actions go the
 * other way: clicks, hover changes and recorded keys are all passed to the model, keyed by the
 * row's target or hover key.
 */
#include "SettingsPanels/Shortcuts/ShortcutPanelRowView.h"

#include "Kit/Controls/KeyCapView.h"
#include "Kit/Controls/UndimmedPlainButton.h"
#include "Kit/Drawing/RoundedBox.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Drawing/WidgetOpacity.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"
#include "Models/ShortcutsPanelModel.h"
#include "QtSupport/LocalText.h"
#include "SettingsPanels/PanelKit/ShortcutRecorder.h"
#include "ShortcutDisplay/ShortcutListCopy.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// Starts from a fixed regular face and overrides the line height of each script, because the
// Arabic text is set larger and needs a taller line than the English.
TextFace shortcutRowFace(double english, double arabic, double englishLine, double arabicLine)
{
    TextFace face = TextFace::fixed(english, arabic, FontWeight::regular);
    face.english.line = englishLine;
    face.arabic.line = arabicLine;
    return face;
}

TextFace shortcutSmallFace()
{
    return shortcutRowFace(12.5, 14, 18, 22);
}

// A text of the row's line, as tall as the line: the label puts its line box in
// the middle and lets the ink below it (the dots under an Arabic yeh) hang,
// where a label only as tall as its ink would be centred with the ink and sit
// higher than its neighbours.
TextLabel* lineText(const QString& text, TextFace face, ColourRole colour)
{
    auto* label = new TextLabel(text, face, colour);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return label;
}

QWidget* shortcutCaps(const QStringList& caps)
{
    auto* row = new QWidget;
    // Caps keep their left-to-right order even when the surrounding interface is mirrored for
    // Arabic.
    row->setLayoutDirection(Qt::LeftToRight);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(3);
    for (const QString& cap : caps)
        line->addWidget(new KeyCapView(cap));
    return row;
}

QStringList shortcutCapTexts(const std::vector<std::string>& caps)
{
    QStringList texts;
    for (const std::string& cap : caps)
        texts.push_back(qtText(cap));
    return texts;
}

// The recording capsule's ring and halo around its content.
class ShortcutCapsule final : public QWidget {
public:
    explicit ShortcutCapsule(bool error)
        : m_error(error)
    {
        setFixedHeight(28);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Palette& palette = ThemeContext::of(this).palette();
        // The error halo is the danger ink thinned to 18% opacity, while the normal one uses the
        // palette's ring colour as it is. The thin outline drawn over it stays at full strength in
        // both cases.
        QColor halo = m_error ? palette.dangerInk : palette.focusRing;
        if (m_error)
            halo.setAlphaF(0.18);
        QPainterPath shape;
        // The half-pixel inset puts the 1-wide outline on whole pixels. The 6-wide halo pen is
        // centred on the same path, so about 3 of its width lies inside.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
        // The halo's outer half falls outside the capsule and is clipped by it: the inner half shows.
        painter.setPen(QPen(halo, 6));
        painter.drawPath(shape);
        painter.setPen(QPen(m_error ? palette.dangerInk : palette.accent, 1));
        painter.drawPath(shape);
    }

private:
    bool m_error;
};

} // namespace

ShortcutPanelRowView::ShortcutPanelRowView(
    ShortcutsPanelModel& model, ShortcutPanelRow row, std::string hoverKey, bool last, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_row(std::move(row))
    , m_hoverKey(std::move(hoverKey))
    , m_last(last)
{
    const Lang lang = m_model.lang();
    // Holds a value only while this row's target is being recorded; the capsule, the hidden pills
    // and the error line below all depend on it.
    const std::optional<ShortcutEditing> mine = m_model.recording(m_row.target);
    m_recording = mine.has_value();
    // Hover is read from the model and not from the widget, so a row rebuilt under a resting
    // pointer can start highlighted without waiting for a new enter event.
    m_highlighted = m_recording || m_model.hovered() == m_hoverKey;
    setAttribute(Qt::WA_Hover);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 7, 12, 7);
    column->setSpacing(3);
    auto* lineWidget = new QWidget;
    lineWidget->setMinimumHeight(28);
    auto* line = new QHBoxLayout(lineWidget);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    TextLabel* title = lineText(qtText(m_row.title), shortcutRowFace(14, 15.5, 21, 26), ColourRole::of(&Palette::text));
    line->addWidget(title);
    line->addStretch(1);
    if (mine)
        line->addWidget(listening(*mine));
    // Replacing a chord hides the existing pills and leaves the capsule alone on the line. Adding
    // one keeps them: a row with two chords shows the capsule followed by both pills.
    if (!mine || !mine->replacing) {
        for (const ShortcutPanelCombo& combo : m_row.combos)
            line->addWidget(comboView(combo));
    }
    // The placeholder text needs both no chords and no recording. The row's own note takes
    // precedence over the generic "not set" text and gets a stronger colour.
    if (m_row.combos.empty() && !mine) {
        TextLabel* empty = m_row.note.empty()
            ? lineText(
                qtText(ShortcutListCopy::notSet(lang)), shortcutSmallFace(), ColourRole::of(&Palette::placeholder))
            : lineText(qtText(m_row.note), shortcutSmallFace(), ColourRole::of(&Palette::textSecondary));
        // The smaller note reads on the name's line.
        empty->setBaselineFrom(title);
        empty->setObjectName(QStringLiteral("shortcutNote"));
        line->addWidget(empty);
    }
    // A row nothing here can change (the desktop holds its key) has no buttons to show.
    if (m_row.canEdit || m_row.canAdd)
        line->addWidget(actions());
    column->addWidget(lineWidget);
    if (mine && mine->error) {
        auto* error
            = new TextLabel(m_model.errorText(*mine->error), shortcutSmallFace(), ColourRole::of(&Palette::dangerInk));
        error->setWrap(TextBlock::Wrap::words);
        column->addWidget(error);
    }
}

// Builds the capsule for a running recording: the keys pressed so far, if there are any, then the
// prompt. It also creates the recorder, whose signals feed the model directly.
QWidget* ShortcutPanelRowView::listening(const ShortcutEditing& editing)
{
    auto* capsule = new ShortcutCapsule(editing.error.has_value());
    auto* line = new QHBoxLayout(capsule);
    line->setContentsMargins(10, 0, 10, 0);
    line->setSpacing(6);
    if (editing.pressed) {
        QStringList caps = m_model.pressedCaps(*editing.pressed);
        auto* pressed = shortcutCaps(caps);
        line->addWidget(pressed);
    }
    line->addWidget(new TextLabel(
        qtText(ShortcutListCopy::pressKeys(m_model.lang())), shortcutSmallFace(), ColourRole::of(&Palette::accentInk)));
    // The recorder is a plain child of the capsule, outside its layout, so it takes no room
    // between the caps and the prompt.
    m_recorder = new ShortcutRecorder(capsule);
    m_recorder->move(0, 0);
    connect(m_recorder, &ShortcutRecorder::windowInput, &m_model, &ShortcutsPanelModel::windowInput);
    connect(m_recorder, &ShortcutRecorder::cancelled, &m_model, &ShortcutsPanelModel::cancel);
    // The capsule has no parent yet, so the recorder first watches the capsule itself as its
    // window. The Show event later moves the watch to the real window, and the focus request waits
    // for the event loop for the same reason.
    m_recorder->setActive(true);
    capsule->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return capsule;
}

QWidget* ShortcutPanelRowView::comboView(const ShortcutPanelCombo& combo)
{
    auto* pill = new RoundedBox(ColourRole::of(&Palette::sidebar), 7);
    auto* line = new QHBoxLayout(pill);
    line->setSpacing(2);
    pill->setPadding({2, 2, 2, 2});
    line->addWidget(shortcutCaps(shortcutCapTexts(combo.caps)));
    // Both conditions matter: the click handler copies `*combo.chord`, which must not be read when
    // the optional is empty.
    if (combo.removable && combo.chord) {
        auto* symbol = new SymbolView("xmark", 8.5, ColourRole::of(&Palette::textMuted));
        symbol->setFixedSize(16, 16);
        auto* remove = new UndimmedPlainButton(symbol);
        remove->setFixedSize(16, 16);
        remove->setAccessibleName(localText(K::remove, m_model.lang()));
        remove->setCursor(Qt::PointingHandCursor);
        // The lambda holds copies of the chord and target and a pointer to the model, never the
        // row, because removing a chord can lead to this row being rebuilt.
        connect(remove, &QAbstractButton::clicked, &m_model,
            [model = &m_model, chord = *combo.chord, target = m_row.target] { model->remove(chord, target); });
        line->addWidget(remove);
    }
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return pill;
}

QWidget* ShortcutPanelRowView::actions()
{
    auto* actions = new QWidget;
    auto* line = new QHBoxLayout(actions);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    line->addWidget(iconButton(
        "pencil", K::editShortcut, m_row.canEdit, [model = &m_model, target = m_row.target] { model->edit(target); }));
    line->addWidget(iconButton(
        "plus", K::addShortcut, m_row.canAdd, [model = &m_model, target = m_row.target] { model->add(target); }));
    // Hidden by their opacity, not by hiding them, so that the buttons keep
    // their place and stay in the focus chain.
    WidgetOpacity::set(*actions, m_highlighted ? 1.0 : 0.0);
    actions->setObjectName(QStringLiteral("shortcutActions"));
    return actions;
}

// Makes a 24 by 24 button around a smaller symbol. The accessible name joins the action and the
// row's title, so that the same button in different rows can be told apart by a screen reader. A
// disabled button stays in place at 30% opacity.
QWidget* ShortcutPanelRowView::iconButton(const char* symbol, K label, bool enabled, std::function<void()> action)
{
    // The symbol keeps its own size in the middle of the button: stretched to
    // the button's 24 points it was drawn twice as large and heavy as every
    // other symbol of its size.
    auto* glyph = new SymbolView(symbol, 11, ColourRole::of(&Palette::textSecondary));
    auto* button = new UndimmedPlainButton(glyph);
    button->setFixedSize(24, 24);
    button->layout()->setAlignment(glyph, Qt::AlignCenter);
    button->setObjectName(QString::fromLatin1(symbol));
    button->setAccessibleName(localText(label, m_model.lang()) + QStringLiteral(" · ") + qtText(m_row.title));
    button->setEnabled(enabled);
    if (!enabled)
        WidgetOpacity::set(*button, 0.3);
    button->setCursor(Qt::PointingHandCursor);
    // With the button as context, the connection and the stored action end together with it.
    connect(button, &QAbstractButton::clicked, button, std::move(action));
    return button;
}

void ShortcutPanelRowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Palette& palette = ThemeContext::of(this).palette();
    if (m_recording)
        painter.fillRect(rect(), palette.bannerBg);
    // The last row leaves out its divider, which would otherwise double the outline of the card
    // around the rows.
    if (!m_last)
        painter.fillRect(QRectF(0, height() - 1, width(), 1), palette.divider);
}

void ShortcutPanelRowView::enterEvent(QEnterEvent* event)
{
    m_model.setHovered(m_hoverKey);
    QWidget::enterEvent(event);
}

void ShortcutPanelRowView::leaveEvent(QEvent* event)
{
    // The key goes along so that the model can tell which row was left, even if another row has
    // been entered meanwhile.
    m_model.leave(m_hoverKey);
    QWidget::leaveEvent(event);
}

} // namespace zorvi::app
