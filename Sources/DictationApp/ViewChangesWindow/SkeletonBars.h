#pragma once

#include <QWidget>

namespace zorvi::app {

// Two grey placeholder lines where the rewritten text will stand, 0.88 and
// 0.64 of the width, from the leading side.
class SkeletonBars final : public QWidget {
    Q_OBJECT

public:
    explicit SkeletonBars(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zorvi::app
