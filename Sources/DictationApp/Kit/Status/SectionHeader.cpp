/*
 * Builds the title, helper and figure from what it is given, and keeps the figure on the title's
 * baseline by changing one top margin. That margin depends on the labels' fonts, so
 * alignBaselines() runs after construction, on theme or parent changes, and again on show.
 */
#include "Kit/Status/SectionHeader.h"

#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

namespace zorvi::app {

SectionHeader::SectionHeader(
    QString title, std::optional<QString> helper, std::optional<QString> trailing, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    m_title = new TextLabel(
        std::move(title), TextFace::style(TextStyle::sectionTitle), ColourRole::of(&Palette::text), this);
    m_title->setWrap(TextBlock::Wrap::words);
    column->addWidget(m_title);
    if (helper) {
        m_helper = new TextLabel(
            std::move(*helper), TextFace::style(TextStyle::caption), ColourRole::of(&Palette::textMuted), this);
        m_helper->setWrap(TextBlock::Wrap::words);
        column->addWidget(m_helper);
    }
    // The stretch gives the texts all the spare width, which pushes the figure to the trailing
    // end.
    row->addLayout(column, 1);
    if (trailing) {
        m_trailingColumn = new QVBoxLayout;
        m_trailingColumn->setSpacing(0);
        m_trailing = new TextLabel(
            std::move(*trailing), TextFace::style(TextStyle::caption), ColourRole::of(&Palette::textMuted), this);
        m_trailing->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_trailing->setTabularDigits(true);
        m_trailingColumn->addWidget(m_trailing);
        // The stretch below holds the figure at the top, so that the column's top margin alone
        // sets its height.
        m_trailingColumn->addStretch(1);
        row->addLayout(m_trailingColumn);
        alignBaselines();
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SectionHeader::alignBaselines()
{
    // Without a figure there is neither a column nor a trailing label to measure.
    if (m_trailingColumn == nullptr)
        return;
    // The figure's baseline on the title's first baseline.
    const int offset = static_cast<int>(std::lround(m_title->firstBaseline() - m_trailing->firstBaseline()));
    // With baselines at 18 and 13 the figure moves down by 5. A figure whose baseline is already
    // lower gives a negative offset and stays at the top.
    m_trailingColumn->setContentsMargins(0, std::max(0, offset), 0, 0);
}

void SectionHeader::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event) || event->type() == QEvent::ParentChange)
        alignBaselines();
    QWidget::changeEvent(event);
}

void SectionHeader::showEvent(QShowEvent* event)
{
    alignBaselines();
    QWidget::showEvent(event);
}

} // namespace zorvi::app
