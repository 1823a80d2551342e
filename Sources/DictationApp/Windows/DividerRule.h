#pragma once

#include <QWidget>

namespace zorvi::app {

// A 1 px rule in the palette's divider colour: upright between a sidebar and
// its page area, or across a page.
class DividerRule final : public QWidget {
    Q_OBJECT

public:
    explicit DividerRule(Qt::Orientation orientation = Qt::Vertical, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zorvi::app
