#pragma once

#include <QLayout>
#include <QList>
#include <QSize>
#include <vector>

namespace zorvi::app {

// A row of items that wraps onto further rows: each item keeps its own size
// and joins the current row while it fits, else opens a new one; an item
// wider than the row stands alone, unshrunk. Rows begin at the leading side,
// so in right to left they run from the right.
class FlowRow final : public QLayout {
public:
    struct Row {
        std::vector<int> items;
        int width {0};
        int height {0};

        bool operator==(const Row&) const = default;
    };

    explicit FlowRow(int spacing, QWidget* parent = nullptr);
    ~FlowRow() override;

    // The rows for a width limit.
    static std::vector<Row> arrange(int width, const std::vector<QSize>& sizes, int spacing);
    // The height of the rows, spacing between them included.
    static int height(const std::vector<Row>& rows, int spacing);

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect& rect) override;

private:
    std::vector<QSize> sizes() const;

    int m_spacing;
    QList<QLayoutItem*> m_items;
};

} // namespace zorvi::app
