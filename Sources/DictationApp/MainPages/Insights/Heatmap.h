#pragma once

#include "Insights/InsightsModel.h"

#include <QColor>
#include <QRectF>
#include <QWidget>
#include <vector>

namespace zorvi::app {

// The week-by-day grid of the streak card: one column per week, one cell per
// day from the top, each filled with the shade of its heat band. It takes the
// width it is offered and the height that keeps its proportions; days without
// a band leave holes. Mirrored, the first week stands at the right edge.
class Heatmap final : public QWidget {
    Q_OBJECT

public:
    using Week = InsightsModel::Week;

    struct Cell {
        QRectF rect;
        double radius {0};
        // Into the shades, at most the last one.
        std::size_t shade {0};
    };

    // The gap between cells as a share of a cell's side.
    static constexpr double gap = 5.0 / 13.0;

    // No shades: the palette's heat scale of the window tree.
    Heatmap(std::vector<Week> weeks, std::vector<QColor> shades, bool mirrored, QWidget* parent = nullptr);

    // Height for a width: the grid's proportions, one week at least.
    static double heightFor(double width, std::size_t weeks);
    static std::vector<Cell> cells(const std::vector<Week>& weeks, double width, bool mirrored, std::size_t shades);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Week> m_weeks;
    std::vector<QColor> m_shades;
    bool m_mirrored;
};

} // namespace zorvi::app
