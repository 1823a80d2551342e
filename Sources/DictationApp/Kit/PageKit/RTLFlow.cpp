#include "Kit/PageKit/RTLFlow.h"

#include <QWidget>
#include <cmath>
#include <limits>

namespace zorvi::app {

RTLFlow::RTLFlow(double hSpacing, double vSpacing, QWidget* parent)
    : QLayout(parent)
    , m_hSpacing(hSpacing)
    , m_vSpacing(vSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

RTLFlow::~RTLFlow()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

RTLFlow::Rows RTLFlow::rows(double width) const
{
    Rows result;
    double x = 0;
    double y = 0;
    double rowHeight = 0;
    double widest = 0;
    for (QLayoutItem* item : m_items) {
        const QSize ideal = item->sizeHint();
        const double w = ideal.width();
        const double h = ideal.height();
        if (x > 0 && x + w > width) {
            x = 0;
            y += rowHeight + m_vSpacing;
            rowHeight = 0;
        }
        result.frames.push_back(QRectF(x, y, w, h));
        x += w + m_hSpacing;
        widest = std::max(widest, x - m_hSpacing);
        rowHeight = std::max(rowHeight, h);
    }
    result.size = QSizeF(widest, y + rowHeight);
    return result;
}

void RTLFlow::addItem(QLayoutItem* item)
{
    m_items.push_back(item);
}

int RTLFlow::count() const
{
    return static_cast<int>(m_items.size());
}

QLayoutItem* RTLFlow::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem* RTLFlow::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize RTLFlow::sizeHint() const
{
    const QSizeF size = rows(std::numeric_limits<double>::infinity()).size;
    return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

QSize RTLFlow::minimumSize() const
{
    int widest = 0;
    for (QLayoutItem* item : m_items)
        widest = std::max(widest, item->sizeHint().width());
    return {widest, 0};
}

int RTLFlow::heightForWidth(int width) const
{
    return static_cast<int>(std::ceil(rows(width).size.height()));
}

void RTLFlow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const Rows placed = rows(rect.width());
    const bool rightToLeft = parentWidget() != nullptr && parentWidget()->layoutDirection() == Qt::RightToLeft;
    for (qsizetype index = 0; index < m_items.size(); ++index) {
        const QRectF frame = placed.frames[index];
        const double left = rightToLeft ? rect.right() + 1 - frame.x() - frame.width() : rect.left() + frame.x();
        m_items[index]->setGeometry(QRect(static_cast<int>(std::round(left)),
            static_cast<int>(std::round(rect.top() + frame.y())), static_cast<int>(frame.width()),
            static_cast<int>(frame.height())));
    }
}

} // namespace zorvi::app
