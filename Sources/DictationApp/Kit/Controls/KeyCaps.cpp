/*
 * Builds a row of labelled boxes once, in the constructor, one for each key in the list's order.
 */
#include "Kit/Controls/KeyCaps.h"

#include "Kit/Drawing/RoundedBox.h"
#include "Kit/Text/TextLabel.h"

#include <QHBoxLayout>

namespace zorvi::app {

KeyCaps::KeyCaps(QStringList keys, QWidget* parent)
    : QWidget(parent)
    , m_keys(std::move(keys))
{
    // An explicit direction is not overridden by the parent's, so the row is not mirrored in a
    // right-to-left window.
    setLayoutDirection(Qt::LeftToRight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    // The loop reads the member because the parameter has already been moved from.
    for (const QString& key : m_keys) {
        auto* cap = new RoundedBox(ColourRole::always(QColor(255, 255, 255, 31)), 4, this);
        auto* inside = new QHBoxLayout(cap);
        inside->setSpacing(0);
        cap->setPadding({.leading = 5, .top = 0, .trailing = 5, .bottom = 0});
        auto* label
            = new TextLabel(key, TextFace::fixed(12, FontWeight::regular), ColourRole::of(&Palette::toastText), cap);
        inside->addWidget(label, 0, Qt::AlignVCenter);
        cap->setFixedHeight(18);
        row->addWidget(cap, 0, Qt::AlignVCenter);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace zorvi::app
