#pragma once

#include <QWidget>

namespace zorvi::app {

// The product's face in a rounded square, for a text that needed no change.
class ChangesFace final : public QWidget {
    Q_OBJECT

public:
    explicit ChangesFace(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zorvi::app
