#pragma once

#include <QColor>
#include <QWidget>
#include <vector>

namespace zorvi::app {

// The heat map's scale under the streak card: "0", one swatch per shade from
// the weakest, and "750+", the top band's first count; the texts are the
// same in both languages and "750+" always reads left to right.
class HeatLegend final : public QWidget {
    Q_OBJECT

public:
    static constexpr double swatch = 9;
    static constexpr double spacing = 6;

    // No shades: the palette's heat scale of the window tree.
    explicit HeatLegend(std::vector<QColor> shades = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::vector<QColor> shades() const;

    std::vector<QColor> m_shades;
};

} // namespace zorvi::app
