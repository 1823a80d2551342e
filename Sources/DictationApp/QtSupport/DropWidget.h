#pragma once

#include <QPointer>
#include <QWidget>

namespace zorvi::app {

// Takes a widget out of sight at once and deletes it once the event under way
// is over, so that the control whose signal led here, or the accessibility
// bridge answering about it, never meets a freed widget; forgets it. Nothing
// happens to none.
template <class Widget> void dropWidget(Widget*& widget)
{
    if (widget == nullptr)
        return;
    widget->hide();
    widget->deleteLater();
    widget = nullptr;
}

template <class Widget> void dropWidget(QPointer<Widget>& widget)
{
    Widget* held = widget.data();
    dropWidget(held);
    widget = nullptr;
}

} // namespace zorvi::app
