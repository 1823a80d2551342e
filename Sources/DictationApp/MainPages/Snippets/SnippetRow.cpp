/*
 * Shows one snippet as a row of fixed height with its quoted cue, its text on one line, a badge if
 * it was imported, and a pencil. The row does not store whether it is hovered: it reports enter
 * and leave to the model with its id, and on hoverChanged compares the model's id with its own. A
 * left click that begins and ends on the row passes its snippet to the model.
 */
#include "MainPages/Snippets/SnippetRow.h"

#include "Kit/Drawing/SymbolView.h"
#include "Kit/Drawing/WidgetOpacity.h"
#include "Kit/Status/FilledTag.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Models/SnippetsPageModel.h"
#include "QtSupport/LocalText.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace zorvi::app {

SnippetRow::SnippetRow(const Snippet& snippet, SnippetsPageModel& model, QWidget* parent)
    : QWidget(parent)
    , m_snippet(snippet)
    , m_model(model)
{
    const Lang lang = model.lang();
    setFixedHeight(48);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(qtText(snippet.cue));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(16);
    m_cue = new TextLabel(QStringLiteral("\u201c") + qtText(snippet.cue) + QStringLiteral("\u201d"),
        TextFace {.english = {14, FontWeight::semibold, 21}, .arabic = {15.5, FontWeight::semibold, 26}},
        ColourRole::of(&Palette::text));
    m_cue->setDirectionRule(TextLabel::Direction::value);
    m_cue->setOverflow(TextBlock::Overflow::elideEnd);
    // The fixed width lines up the texts of all rows, which start 10 + 200 + 16 = 226 from the
    // leading edge.
    m_cue->setFixedWidth(200);
    row->addWidget(m_cue, 0, Qt::AlignVCenter);

    auto* texts = new QHBoxLayout;
    texts->setSpacing(8);
    QString line = qtText(snippet.text);
    // Line breaks become spaces to keep the text on one line: "Hello\nBye" shows as "Hello Bye".
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_text = new TextLabel(line,
        TextFace {.english = {12.5, FontWeight::regular, 18}, .arabic = {14, FontWeight::regular, 22}},
        ColourRole::of(&Palette::textSecondary));
    m_text->setDirectionRule(TextLabel::Direction::value);
    m_text->setOverflow(TextBlock::Overflow::elideEnd);
    m_text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Lets a long text shrink and be elided instead of pushing the badge and pencil out.
    m_text->setMinimumWidth(0);
    texts->addWidget(m_text, 0, Qt::AlignVCenter);
    if (snippet.imported) {
        m_badge = new FilledTag(localText(K::importedBadge, lang),
            {.face = TextFace::fixed(11.5, FontWeight::regular),
                .text = ColourRole::of(&Palette::textSecondary),
                .fill = ColourRole::of(&Palette::tagNeutral),
                .corner = 5,
                .hPadding = 7,
                .height = 20});
        texts->addWidget(m_badge, 0, Qt::AlignVCenter);
    }
    texts->addStretch(1);
    row->addLayout(texts, 1);

    auto* pencilBox = new QWidget;
    pencilBox->setFixedWidth(32);
    auto* centre = new QHBoxLayout(pencilBox);
    centre->setContentsMargins(0, 0, 0, 0);
    m_pencil = new SymbolView("pencil", 13, ColourRole::of(&Palette::textMuted));
    centre->addWidget(m_pencil, 0, Qt::AlignCenter);
    row->addWidget(pencilBox, 0, Qt::AlignVCenter);

    connect(&m_model, &SnippetsPageModel::hoverChanged, this, [this] { showHover(); });
    // Sets the pencil's first opacity, before any signal arrives.
    showHover();
}

bool SnippetRow::hovered() const
{
    return m_model.hovered() == m_snippet.id;
}

QWidget* SnippetRow::pencil() const
{
    return m_pencil;
}

double SnippetRow::pencilOpacity() const
{
    return WidgetOpacity::of(*m_pencil);
}

void SnippetRow::showHover()
{
    WidgetOpacity::set(*m_pencil, hovered() ? 1.0 : 0.4);
    // The hover background is drawn by paintEvent(), so the row has to be repainted too.
    update();
}

void SnippetRow::paintEvent(QPaintEvent*)
{
    const Palette& palette = ThemeContext::of(this).palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hovered()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.sidebar);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    // Drawn last, so the divider stays visible over the hover fill.
    painter.fillRect(QRect(0, 0, width(), 1), palette.divider);
}

void SnippetRow::enterEvent(QEnterEvent* event)
{
    m_model.enterRow(m_snippet.id);
    QWidget::enterEvent(event);
}

void SnippetRow::leaveEvent(QEvent* event)
{
    m_model.leaveRow(m_snippet.id);
    QWidget::leaveEvent(event);
}

void SnippetRow::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button while the left one is held clears the flag and so cancels the click.
    // Accepting the event keeps it from the parent.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void SnippetRow::mouseReleaseEvent(QMouseEvent* event)
{
    // The flag is read and cleared in one step, so one press opens at most once. Releasing outside
    // the row opens nothing.
    const bool pressed = std::exchange(m_pressed, false);
    if (pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_model.open(m_snippet);
}

} // namespace zorvi::app
