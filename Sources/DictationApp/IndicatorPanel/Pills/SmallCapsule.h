#pragma once

#include "IndicatorPanel/Look/PillWidget.h"

#include <initializer_list>

class QHBoxLayout;

namespace zorvi::app {

// A short one-line message beside the character: its items in a row, 8
// apart at their natural sizes, padded at the leading and trailing ends, on a
// fully rounded pill of the given height.
class SmallCapsule final : public PillWidget {
    Q_OBJECT

public:
    SmallCapsule(int height, int leading, int trailing, Qt::LayoutDirection direction, QWidget* parent = nullptr);

    // Adds an item at the row's end (the capsule takes it).
    void add(QWidget* item);

private:
    QHBoxLayout* m_row;
};

} // namespace zorvi::app
