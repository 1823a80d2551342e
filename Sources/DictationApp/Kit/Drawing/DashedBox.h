#pragma once

#include "Kit/Theme/ColourRole.h"

#include <QWidget>

namespace zorvi::app {

// An empty rounded box with a dashed outline drawn inside its edge: the
// "something goes here" of the empty-list illustrations.
class DashedBox final : public QWidget {
    Q_OBJECT

public:
    DashedBox(QSize size, double corner, ColourRole line, QWidget* parent = nullptr);

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize m_size;
    double m_corner;
    ColourRole m_line;
};

} // namespace zorvi::app
