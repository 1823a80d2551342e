#pragma once

#include <QWidget>

namespace zorvi::app {

// The product's face picture of the appearance, in a square clipped to
// rounded corners: the home page's empty history and its banners.
class FaceTile final : public QWidget {
    Q_OBJECT

public:
    FaceTile(int side, double corner, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_corner;
};

} // namespace zorvi::app
