#pragma once

#include "Kit/Drawing/Shadow.h"

#include <QImage>
#include <QWidget>
#include <optional>

namespace zorvi::app {

// The application icon in a square frame: the icon image is drawn larger
// than the frame (1024 / 824 of it), so that the icon's rounded tile, not its
// margin, fills the frame; an optional soft shadow lies under the tile.
class AppIconView final : public QWidget {
    Q_OBJECT

public:
    AppIconView(double side, std::optional<Shadow> shadow, QWidget* parent = nullptr);

    // The icon image's size for a frame of `side`.
    static double imagePoints(double side) { return side * 1024 / 824; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_side;
    std::optional<Shadow> m_shadow;
    QImage m_image;
};

} // namespace zorvi::app
