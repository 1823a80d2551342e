/*
 * Fades a widget by adding, adjusting or removing its opacity effect; the effect itself is the
 * only record of the value.
 */
#include "Kit/Drawing/WidgetOpacity.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

namespace zorvi::app {

void WidgetOpacity::set(QWidget& widget, double opacity)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect());
    if (opacity >= 1.0) {
        // Qt deletes the installed effect here, so no pointer to it may be kept across calls.
        if (effect != nullptr)
            widget.setGraphicsEffect(nullptr);
        return;
    }
    if (effect == nullptr) {
        effect = new QGraphicsOpacityEffect(&widget);
        widget.setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

double WidgetOpacity::of(const QWidget& widget)
{
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(widget.graphicsEffect());
    return effect != nullptr ? effect->opacity() : 1.0;
}

} // namespace zorvi::app
