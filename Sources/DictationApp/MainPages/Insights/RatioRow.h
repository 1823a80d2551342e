#pragma once

#include <QLayout>
#include <QList>
#include <vector>

namespace zorvi::app {

// A row that shares its width among its children by fixed ratios, `spacing`
// apart, every child as tall as the tallest asks to be at its own width.
// A child beyond the ratios counts 1; ratios beyond the children are ignored.
class RatioRow final : public QLayout {
public:
    RatioRow(std::vector<double> ratios, double spacing, QWidget* parent = nullptr);
    ~RatioRow() override;

    // The width of each of `count` children in `available` width: what the
    // spacing leaves (never below 0) shared by the ratios.
    static std::vector<double> widths(
        const std::vector<double>& ratios, double spacing, double available, std::size_t count);
    std::vector<double> widths(double available, std::size_t count) const;

    // Without a proposed width the row is this wide.
    static constexpr int unproposedWidth = 700;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override;

private:
    std::vector<double> m_ratios;
    double m_spacing;
    QList<QLayoutItem*> m_items;
};

} // namespace zorvi::app
