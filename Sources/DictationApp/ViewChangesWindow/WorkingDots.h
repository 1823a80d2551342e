#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <chrono>

namespace zorvi::app {

// Three accent dots whose bright one steps on every 0.35 s while working.
// Always laid out left to right; still (the first dot bright) when not animated.
class WorkingDots final : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds step {350};

    explicit WorkingDots(bool animate, QWidget* parent = nullptr);

    // The opacities of the three dots at a phase (0 to 2).
    static std::array<double, 3> opacities(int phase);
    // The phase at a moment: whole steps since the epoch, modulo 3.
    static int phaseAt(std::chrono::system_clock::time_point moment);
    int phase() const;

    QSize sizeHint() const override { return {26, 6}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool m_animate;
    QTimer m_timer;
};

} // namespace zorvi::app
