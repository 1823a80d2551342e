#pragma once

#include "Insights/InsightsKind.h"
#include "Kit/Status/FilledTag.h"
#include "Models/InsightsUsage.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace zorvi::app {

// The grid of the kinds card: per kind of application its title at its
// natural width and a 10 pt bar over the rest, the hovered row's bar in the
// accent colour with its use level in a dark tooltip 30 pt above the bar's
// trailing end. The pointer entering a row's title or bar, or leaving it, is
// reported; the tooltip lies in `host` (the card), so that it may stand above
// the grid, and never takes the pointer.
class KindsChart final : public QWidget {
    Q_OBJECT

public:
    static constexpr double barHeight = 10;
    static constexpr double columnGap = 10;
    static constexpr double rowGap = 9;
    static constexpr double tooltipLift = 30;

    KindsChart(std::vector<InsightsUsage::Kind> rows, QWidget* host, QWidget* parent = nullptr);

    // A hovered row changed: only the rows' looks follow.
    void setRows(std::vector<InsightsUsage::Kind> rows);
    const std::vector<InsightsUsage::Kind>& rows() const { return m_rows; }

    std::function<void(InsightsKind)> onEnter;
    std::function<void(InsightsKind)> onLeave;

    // Where a row's title and bar band lie, in the chart's coordinates.
    QRectF titleRect(std::size_t row) const;
    QRectF barRect(std::size_t row) const;
    FilledTag* tooltip() const { return m_tooltip; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    double rowHeight() const;
    double titleWidth() const;
    std::optional<std::size_t> rowAt(const QPointF& point) const;
    void pointAt(std::optional<std::size_t> row);
    void placeTooltip();

    std::vector<InsightsUsage::Kind> m_rows;
    QPointer<QWidget> m_host;
    QPointer<FilledTag> m_tooltip;
    std::optional<InsightsKind> m_under;
};

} // namespace zorvi::app
