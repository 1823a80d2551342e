/*
 * Splits a row's width by ratios, both when asked for a height and when placing the children. Both
 * go through widths(), so the height is worked out from the same shares that setGeometry() later
 * uses. The layout owns its items and deletes the ones still held when it is destroyed.
 */
#include "MainPages/Insights/RatioRow.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace zorvi::app {

namespace {

int childHeight(QLayoutItem* item, int width)
{
    if (item->hasHeightForWidth())
        return item->heightForWidth(width);
    return item->sizeHint().height();
}

} // namespace

RatioRow::RatioRow(std::vector<double> ratios, double spacing, QWidget* parent)
    : QLayout(parent)
    , m_ratios(std::move(ratios))
    , m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

RatioRow::~RatioRow()
{
    // takeAt() returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

std::vector<double> RatioRow::widths(
    const std::vector<double>& ratios, double spacing, double available, std::size_t count)
{
    if (count == 0)
        return {};
    std::vector<double> shares(count);
    double sum = 0;
    for (std::size_t index = 0; index < count; ++index) {
        shares[index] = index < ratios.size() ? ratios[index] : 1.0;
        sum += shares[index];
    }
    // For 700 in width, spacing 12 and ratios 1.05, 1 and 1, 676 is left to share, giving about
    // 232.7, 221.6 and 221.6.
    const double shared = std::max(0.0, available - spacing * static_cast<double>(count - 1));
    // Ratios that add up to 0 give zero widths instead of a division by zero.
    for (double& share : shares)
        share = sum > 0 ? shared * share / sum : 0.0;
    return shares;
}

std::vector<double> RatioRow::widths(double available, std::size_t count) const
{
    return widths(m_ratios, m_spacing, available, count);
}

void RatioRow::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* RatioRow::itemAt(int index) const
{
    // value() gives null for an index out of range, which is how Qt's layout code finds the end of
    // the items.
    return m_items.value(index);
}

QLayoutItem* RatioRow::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int RatioRow::count() const
{
    return static_cast<int>(m_items.size());
}

QSize RatioRow::sizeHint() const
{
    return {unproposedWidth, heightForWidth(unproposedWidth)};
}

QSize RatioRow::minimumSize() const
{
    // The children's own minimum sizes are not passed up, so the row never keeps its parent from
    // shrinking.
    return {0, 0};
}

bool RatioRow::hasHeightForWidth() const
{
    return true;
}

int RatioRow::heightForWidth(int width) const
{
    const std::vector<double> shares = widths(width, m_items.size());
    int tallest = 0;
    for (qsizetype index = 0; index < m_items.size(); ++index) {
        // setGeometry() makes a child as wide as its share rounded down or up. Measuring at the
        // smaller width leaves enough height for text that wraps there.
        const int childWidth = static_cast<int>(std::floor(shares[static_cast<std::size_t>(index)]));
        tallest = std::max(tallest, childHeight(m_items[index], childWidth));
    }
    return tallest;
}

void RatioRow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const std::vector<double> shares = widths(rect.width(), m_items.size());
    const bool mirrored = parentWidget() != nullptr && parentWidget()->layoutDirection() == Qt::RightToLeft;
    double x = 0;
    for (qsizetype index = 0; index < m_items.size(); ++index) {
        const double width = shares[static_cast<std::size_t>(index)];
        // Edges are rounded, not widths, so errors do not add up: the shares above give 0 to 233,
        // 245 to 466 and 478 to 700, ending exactly at the row's edge.
        const int left = static_cast<int>(std::round(x));
        const int right = static_cast<int>(std::round(x + width));
        // The first child stands at the leading edge: the right one in a right-to-left row.
        const int from = mirrored ? rect.width() - right : left;
        m_items[index]->setGeometry(QRect(rect.x() + from, rect.y(), right - left, rect.height()));
        x += width + m_spacing;
    }
}

Qt::Orientations RatioRow::expandingDirections() const
{
    return Qt::Horizontal;
}

} // namespace zorvi::app
