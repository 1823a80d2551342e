#include "IndicatorPanel/Pills/SmallCapsule.h"

#include <QHBoxLayout>

namespace zorvi::app {

SmallCapsule::SmallCapsule(int height, int leading, int trailing, Qt::LayoutDirection direction, QWidget* parent)
    : PillWidget(PillOutline {}, parent)
    , m_row(new QHBoxLayout(this))
{
    setLayoutDirection(direction);
    m_row->setSpacing(8);
    // Qt's margins are physical: the leading end is the right one from right to left.
    if (direction == Qt::RightToLeft)
        m_row->setContentsMargins(trailing, 0, leading, 0);
    else
        m_row->setContentsMargins(leading, 0, trailing, 0);
    setFixedSize(m_row->sizeHint().width(), height);
}

void SmallCapsule::add(QWidget* item)
{
    m_row->addWidget(item, 0, Qt::AlignVCenter);
    setFixedWidth(m_row->sizeHint().width());
}

} // namespace zorvi::app
