#pragma once

#include <QWidget>

namespace zorvi::app {

// A 1 px rule in the palette's divider colour, between a sidebar and its page area.
class DividerRule final : public QWidget {
    Q_OBJECT

public:
    explicit DividerRule(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zorvi::app
