/*
 * Builds a bare icon button and ties its click to the caller's action.
 */
#include "MainPages/Transforms/RemoveMark.h"

#include "Kit/Controls/PlainButton.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Theme/Palette.h"

#include <QHBoxLayout>

namespace zorvi::app {

PlainButton* RemoveMark::make(const QString& label, std::function<void()> action)
{
    auto* button = new PlainButton(label);
    button->setAccessibleName(label);
    button->setFixedSize(22, 22);
    button->row()->setContentsMargins(0, 0, 0, 0);
    button->add(new SymbolView("xmark", 10, ColourRole::of(&Palette::textMuted)), Qt::AlignCenter);
    button->setCursor(Qt::PointingHandCursor);
    // The connection owns the action and ends with the button. The action must not be empty, since
    // calling an empty std::function throws.
    QObject::connect(button, &QAbstractButton::clicked, button, [action = std::move(action)] { action(); });
    return button;
}

} // namespace zorvi::app
