#pragma once

#include "Support/FlowRows.h"

#include <QLayout>
#include <QList>
#include <vector>

namespace zorvi::app {

// A layout that sets its items in rows as words are set in a paragraph: each
// at its size hint, joining the row while it fits, else opening the next one.
// Rows start at the leading side, so in right to left they run from the
// right. It measures the full width it is offered and the height of its rows.
class RTLFlow final : public QLayout {
public:
    RTLFlow(double hSpacing, double vSpacing, QWidget* parent = nullptr);
    ~RTLFlow() override;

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
    std::vector<Size> sizes() const;

    FlowRows m_rows;
    QList<QLayoutItem*> m_items;
};

} // namespace zorvi::app
