/*
 * Lays out a wrong form, an arrow and the right form in one row, and in the plain look marks the
 * query inside the right form. The constructor builds the row once for the given look; after that
 * only the marking is redone, by applyHighlight, which the constructor, showEvent and changeEvent
 * all call. The repeats are needed because the mark's colour goes into the label's formats as a
 * resolved colour, while the other colours are handed over as roles.
 */
#include "Kit/Status/CorrectionMark.h"

#include "Kit/Drawing/RoundedBox.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Fields/Highlighted.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QHBoxLayout>

namespace zorvi::app {

CorrectionMark::CorrectionMark(QString from, QString to, Look look, QString query, QWidget* parent)
    : QWidget(parent)
    , m_look(look)
    , m_query(std::move(query))
{
    const bool plain = look == Look::plain;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(plain ? 8 : 10);

    m_from
        = new TextLabel(std::move(from), TextFace::style(TextStyle::body), ColourRole::of(&Palette::textMuted), this);
    m_from->setDirectionRule(TextLabel::Direction::value);
    m_from->setLine(TextBlock::Line::strikeThrough, ColourRole::of(&Palette::accent));
    // Fixed width keeps the layout from squeezing the wrong form; in the plain look the right form
    // gives way instead.
    m_from->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_from, 0, Qt::AlignVCenter);

    m_arrow = new SymbolView("arrow.right", 12, ColourRole::of(&Palette::textMuted), this);
    m_arrow->setArabicSymbol("arrow.left");
    row->addWidget(m_arrow, 0, Qt::AlignVCenter);

    const TextFace strong = TextFace::style(TextStyle::body, FontWeight::semibold);
    if (plain) {
        m_to = new TextLabel(std::move(to), strong, ColourRole::of(&Palette::text), this);
        m_to->setDirectionRule(TextLabel::Direction::value);
        m_to->setOverflow(TextBlock::Overflow::elideEnd);
        m_to->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        row->addWidget(m_to, 1, Qt::AlignVCenter);
        applyHighlight();
    } else {
        auto* chip = new RoundedBox(ColourRole::of(&Palette::accentSoft), 6, this);
        auto* inside = new QHBoxLayout(chip);
        chip->setPadding({.leading = 8, .top = 2, .trailing = 8, .bottom = 2});
        m_to = new TextLabel(std::move(to), strong, ColourRole::of(&Palette::accentInk), chip);
        m_to->setDirectionRule(TextLabel::Direction::value);
        inside->addWidget(m_to);
        chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(chip, 0, Qt::AlignVCenter);
        // The stretch takes the spare width, so the chip stays beside the arrow at its own size.
        row->addStretch(1);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CorrectionMark::applyHighlight()
{
    if (m_look != Look::plain)
        return;
    // The palette is looked up from where the widget sits now, so marks made before it reached its
    // final parent, or before a theme change, can carry another theme's accentSoft.
    const HighlightedText marked = highlighted(m_to->text(), m_query, ThemeContext::of(this).palette().accentSoft);
    m_to->setFormats(marked.formats);
}

void CorrectionMark::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event) || event->type() == QEvent::ParentChange)
        applyHighlight();
    QWidget::changeEvent(event);
}

void CorrectionMark::showEvent(QShowEvent* event)
{
    applyHighlight();
    QWidget::showEvent(event);
}

} // namespace zorvi::app
