/*
 * Lays items out in rows that wrap at the available width. The static arrange turns item sizes
 * into rows of indices, and both the height calculation and the final placing use it, so the
 * height reported for a width matches the rows placed at it. Item sizes come from their size
 * hints, asked for afresh each time.
 */
#include "ViewChangesWindow/FlowRow.h"

#include <QWidget>
#include <algorithm>
#include <limits>

namespace zorvi::app {

FlowRow::FlowRow(int spacing, QWidget* parent)
    : QLayout(parent)
    , m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items, so it deletes them here. The loop ends because takeAt gives null once
// the list is empty.
FlowRow::~FlowRow()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

std::vector<FlowRow::Row> FlowRow::arrange(int width, const std::vector<QSize>& sizes, int spacing)
{
    std::vector<Row> rows;
    for (int index = 0; index < static_cast<int>(sizes.size()); ++index) {
        const QSize size = sizes[static_cast<std::size_t>(index)];
        // An exact fit still joins the row. With width 100 and spacing 8, items 40, 40 and 30 wide
        // give a row of 40 + 8 + 40 = 88; the third would need 126 and opens a new row. The first
        // item always opens one, whatever its width.
        if (!rows.empty() && width >= rows.back().width + spacing + size.width()) {
            Row& row = rows.back();
            row.items.push_back(index);
            row.width += spacing + size.width();
            row.height = std::max(row.height, size.height());
        } else {
            rows.push_back({.items = {index}, .width = size.width(), .height = size.height()});
        }
    }
    return rows;
}

int FlowRow::height(const std::vector<Row>& rows, int spacing)
{
    // Must come before the subtraction, which would wrap around on an unsigned size of zero.
    if (rows.empty())
        return 0;
    int total = spacing * static_cast<int>(rows.size() - 1);
    for (const Row& row : rows)
        total += row.height;
    return total;
}

void FlowRow::addItem(QLayoutItem* item)
{
    m_items.push_back(item);
}

QLayoutItem* FlowRow::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem* FlowRow::takeAt(int index)
{
    // Out of range gives null, as QLayout expects. The caller takes over the item.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

std::vector<QSize> FlowRow::sizes() const
{
    std::vector<QSize> result;
    for (const QLayoutItem* item : m_items)
        result.push_back(item->sizeHint());
    return result;
}

QSize FlowRow::sizeHint() const
{
    // A limit this large puts ordinary items on a single row, so the hint is the unwrapped size.
    const std::vector<Row> rows = arrange(std::numeric_limits<int>::max() / 2, sizes(), m_spacing);
    int widest = 0;
    for (const Row& row : rows)
        widest = std::max(widest, row.width);
    return {widest, height(rows, m_spacing)};
}

QSize FlowRow::minimumSize() const
{
    int widest = 0;
    for (const QSize& size : sizes())
        widest = std::max(widest, size.width());
    // No minimum width is asked for; the height is what the rows need when the layout is just as
    // wide as its widest item.
    return {0, heightForWidth(widest)};
}

int FlowRow::heightForWidth(int width) const
{
    return height(arrange(width, sizes(), m_spacing), m_spacing);
}

void FlowRow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // Read once, so that arranging and placing work from the same sizes.
    const std::vector<QSize> itemSizes = sizes();
    const bool rightToLeft = parentWidget() != nullptr && parentWidget()->layoutDirection() == Qt::RightToLeft;
    int y = rect.y();
    for (const Row& row : arrange(rect.width(), itemSizes, m_spacing)) {
        // Distance from the leading side. From the right, QRect::right() is the last pixel inside,
        // hence the + 1: in a rect from 0 that is 100 wide, a first item 40 wide lands at 99 + 1 -
        // 0 - 40 = 60.
        int x = 0;
        for (const int index : row.items) {
            const QSize size = itemSizes[static_cast<std::size_t>(index)];
            // Qt does not mirror a custom layout: the leading side is found here.
            const int left = rightToLeft ? rect.right() + 1 - x - size.width() : rect.x() + x;
            m_items[index]->setGeometry(QRect(QPoint(left, y), size));
            x += size.width() + m_spacing;
        }
        y += row.height + m_spacing;
    }
}

} // namespace zorvi::app
