#include "Kit/PageKit/RTLFlow.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace zorvi::app {

RTLFlow::RTLFlow(double hSpacing, double vSpacing, QWidget* parent)
    : QLayout(parent)
    , m_rows {hSpacing, vSpacing}
{
    setContentsMargins(0, 0, 0, 0);
}

RTLFlow::~RTLFlow()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void RTLFlow::addItem(QLayoutItem* item)
{
    m_items.push_back(item);
    invalidate();
}

QLayoutItem* RTLFlow::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem* RTLFlow::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    invalidate();
    return m_items.takeAt(index);
}

std::vector<Size> RTLFlow::sizes() const
{
    std::vector<Size> result;
    for (const QLayoutItem* item : m_items) {
        // A hidden widget takes no place in the rows.
        const QSize hint = item->isEmpty() ? QSize(0, 0) : item->sizeHint();
        result.push_back({static_cast<double>(hint.width()), static_cast<double>(hint.height())});
    }
    return result;
}

QSize RTLFlow::sizeHint() const
{
    const Size size = m_rows.sizeThatFits(std::nullopt, sizes());
    return {static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height))};
}

QSize RTLFlow::minimumSize() const
{
    // Any width will do: the rows grow downwards instead.
    return {0, 0};
}

int RTLFlow::heightForWidth(int width) const
{
    return static_cast<int>(std::ceil(m_rows.sizeThatFits(width, sizes()).height));
}

void RTLFlow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // Qt mirrors its own layouts but not a custom one: the leading side is found here.
    const bool rightToLeft = parentWidget() != nullptr && parentWidget()->layoutDirection() == Qt::RightToLeft;
    const Rect bounds {static_cast<double>(rect.x()), static_cast<double>(rect.y()), static_cast<double>(rect.width()),
        static_cast<double>(rect.height())};
    const std::vector<Rect> frames = m_rows.place(
        bounds, sizes(), rightToLeft ? FlowRows::Direction::rightToLeft : FlowRows::Direction::leftToRight);
    for (int index = 0; index < m_items.size(); ++index) {
        const Rect& frame = frames[static_cast<std::size_t>(index)];
        const QRect placed(static_cast<int>(std::lround(frame.x)), static_cast<int>(std::lround(frame.y)),
            static_cast<int>(frame.width), static_cast<int>(frame.height));
        // A widget wider than the row reaches past the far edge: Qt's own item would pull it back in.
        if (QWidget* widget = m_items[index]->widget())
            widget->setGeometry(placed);
        else
            m_items[index]->setGeometry(placed);
    }
}

} // namespace zorvi::app
