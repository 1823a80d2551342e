#pragma once

#include <QWidget>

namespace zorvi::app {

// Where an indicator state is drawn: a backdrop filling the cell and, along
// its top, a white (or dark) card 70 points high, 20 points in from the sides
// and 12 from the top, with the indicator over it (24 points in from the
// sides and the top, 8 from the bottom). The cell takes its view's size.
class IndicatorCell final : public QWidget {
public:
    explicit IndicatorCell(QWidget* indicator, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zorvi::app
