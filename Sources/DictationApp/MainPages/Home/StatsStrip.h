#pragma once

#include "Insights/HomeStats.h"

#include <QWidget>
#include <array>

namespace zorvi::app {

// The band of today's figures on the home page: the words dictated today,
// the typing time they saved, and this week's words as seven bars, today
// last (at the leading end's far side). It draws the figures it is given.
class StatsStrip final : public QWidget {
    Q_OBJECT

public:
    static constexpr int height = 76;
    static constexpr double barRowHeight = 40;
    static constexpr double shortestBar = 3;

    explicit StatsStrip(HomeStats stats, QWidget* parent = nullptr);

    void setStats(HomeStats stats);
    const HomeStats& stats() const { return m_stats; }

    // Each day's bar height: its words over the week's peak (at least 1) times
    // the row's height, never below the shortest bar.
    static std::array<double, 7> barHeights(const HomeStats& stats);
    // The figure's point size once shrunk to fit the width, down to 0.6 of 26.
    static double figureSize(double naturalWidthAt26, double available);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    HomeStats m_stats;
};

} // namespace zorvi::app
