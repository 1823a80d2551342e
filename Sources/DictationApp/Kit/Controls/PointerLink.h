#pragma once

#include <QWidget>

namespace zorvi::app {

// Gives a clickable view the pointing hand while the pointer is over it.
inline QWidget* pointerLink(QWidget* view)
{
    view->setCursor(Qt::PointingHandCursor);
    return view;
}

} // namespace zorvi::app
