#pragma once

#include <QWidget>
#include <functional>

namespace zorvi::app {

// The microphone step's level meter: 24 bars sharing the width, always
// filling from the left, the last five lit in the warning ink. It reads the
// level on every paint; its owner repaints it when the level may have changed.
class StepMeter final : public QWidget {
    Q_OBJECT

public:
    explicit StepMeter(std::function<double()> level, QWidget* parent = nullptr);

    int litBars() const;
    QSize sizeHint() const override { return {200, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<double()> m_level;
};

} // namespace zorvi::app
