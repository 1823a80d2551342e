/*
 * Lays out one column of square cells per week and paints each in the shade of its band. heightFor
 * and cells both get the cell size from heatUnits, so the height asked of the layout agrees with
 * the grid at that width. paintEvent fits a width to the box first and hands it to cells, which
 * only computes.
 */
#include "MainPages/Insights/Heatmap.h"

#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace zorvi::app {

namespace {

constexpr double heatCornerShare = 0.23;
constexpr int heatDays = 7;

// Measures a row in cell widths, gaps included: if gap were 0.25, five cells would make 5 + 4 *
// 0.25 = 6. A count of 0 is taken as 1, so callers can divide by the result.
double heatUnits(std::size_t count)
{
    const auto n = static_cast<double>(std::max<std::size_t>(count, 1));
    return n + (n - 1) * Heatmap::gap;
}

} // namespace

Heatmap::Heatmap(std::vector<Week> weeks, std::vector<QColor> shades, bool mirrored, QWidget* parent)
    : QWidget(parent)
    , m_weeks(std::move(weeks))
    , m_shades(std::move(shades))
    , m_mirrored(mirrored)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

double Heatmap::heightFor(double width, std::size_t weeks)
{
    const double cell = width / heatUnits(weeks);
    return cell * (heatDays + (heatDays - 1) * gap);
}

std::vector<Heatmap::Cell> Heatmap::cells(
    const std::vector<Week>& weeks, double width, bool mirrored, std::size_t shades)
{
    std::vector<Cell> result;
    // With no shades, the unsigned shades - 1 below would wrap around.
    if (shades == 0)
        return result;
    const double cell = width / heatUnits(weeks.size());
    const double pitch = cell * (1 + gap);
    for (std::size_t week = 0; week < weeks.size(); ++week) {
        // Mirrored, the first week is at the right: at width 100, cell 10 and pitch 12, week 1
        // starts at 78 instead of 12.
        const double x
            = mirrored ? width - static_cast<double>(week) * pitch - cell : static_cast<double>(week) * pitch;
        for (std::size_t day = 0; day < weeks[week].size(); ++day) {
            const std::optional<HeatBand>& band = weeks[week][day];
            // A day without a band leaves a hole; later days keep their places, as positions come
            // from the indices.
            if (!band)
                continue;
            const auto index = static_cast<std::size_t>(std::max(0, static_cast<int>(*band)));
            result.push_back(Cell {
                .rect = QRectF(x, static_cast<double>(day) * pitch, cell, cell),
                .radius = heatCornerShare * cell,
                .shade = std::min(index, shades - 1),
            });
        }
    }
    return result;
}

QSize Heatmap::sizeHint() const
{
    const int width = 355;
    return {width, heightForWidth(width)};
}

bool Heatmap::hasHeightForWidth() const
{
    return true;
}

int Heatmap::heightForWidth(int width) const
{
    // Rounded up, since a box a fraction too low would make paintEvent shrink the grid.
    return static_cast<int>(std::ceil(heightFor(width, m_weeks.size())));
}

void Heatmap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Fitted into the box: the width when the box is tall enough, else the height decides.
    double width = this->width();
    const double tall = heightFor(width, m_weeks.size());
    // Height grows in proportion to width, so one scaling fits: 350 wide and 100 tall in a box 50
    // high becomes 175 wide.
    if (tall > height() && tall > 0)
        width *= height() / tall;
    std::vector<QColor> shades = m_shades;
    if (shades.empty()) {
        const auto& heat = ThemeContext::of(this).palette().heat;
        shades.assign(heat.begin(), heat.end());
    }
    for (const Cell& cell : cells(m_weeks, width, m_mirrored, shades.size())) {
        QPainterPath shape;
        QRectF rect = cell.rect;
        // cells mirrors within the fitted width, so the spare width is added to reach the right
        // edge.
        if (m_mirrored)
            rect.translate(this->width() - width, 0);
        shape.addRoundedRect(rect, cell.radius, cell.radius);
        painter.fillPath(shape, shades[cell.shade]);
    }
}

} // namespace zorvi::app
