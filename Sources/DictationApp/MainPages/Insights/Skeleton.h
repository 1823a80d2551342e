#pragma once

#include <QWidget>

namespace zorvi::app {

// A grey bar that stands where a figure will be: exactly its size, a capsule
// in the divider colour. It does not shimmer.
class Skeleton final : public QWidget {
    Q_OBJECT

public:
    Skeleton(int width, int height, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};

} // namespace zorvi::app
