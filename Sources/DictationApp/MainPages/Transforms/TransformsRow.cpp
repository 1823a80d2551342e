/*
 * Lines up the children of a row in one horizontal layout and paints the divider itself, so the
 * line needs no widget and ignores the row's side padding.
 */
#include "MainPages/Transforms/TransformsRow.h"

#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zorvi::app {

TransformsRow::TransformsRow(bool last, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent)
    , m_last(last)
    , m_alignment(alignment)
    , m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(14, 10, 14, 10);
    m_row->setSpacing(12);
    // At least 46 high with its padding; more when its children need it.
    m_row->addStrut(46 - 2 * 10);
}

void TransformsRow::add(QWidget* child, int stretch, int topSpace)
{
    if (topSpace == 0) {
        m_row->addWidget(child, stretch, m_alignment);
        return;
    }
    // Space above a child of a top-aligned row.
    auto* holder = new QWidget;
    // The margin pushes the child down by topSpace and the stretch below takes any spare height,
    // so the child keeps its place when the holder is taller.
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, topSpace, 0, 0);
    column->setSpacing(0);
    column->addWidget(child);
    column->addStretch(1);
    m_row->addWidget(holder, stretch, m_alignment);
}

void TransformsRow::paintEvent(QPaintEvent*)
{
    if (m_last)
        return;
    QPainter painter(this);
    // Fills the bottom pixel line, y = 45 in a row 46 high, over the full width.
    painter.fillRect(QRectF(0, height() - 1, width(), 1), ThemeContext::of(this).palette().divider);
}

} // namespace zorvi::app
