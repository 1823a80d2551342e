#pragma once

#include <QLayout>
#include <QList>
#include <QRect>

namespace zorvi::app {

// Sets its items in rows like words in a paragraph: one after the other from
// the leading edge, a new row when the next item does not fit the width
// (an item ending exactly at the edge still fits). Rows are as tall as their
// tallest item, items sit at their row's top. In a right-to-left widget the
// first item of each row touches the right edge.
class RTLFlow final : public QLayout {
    Q_OBJECT

public:
    RTLFlow(double hSpacing, double vSpacing, QWidget* parent = nullptr);
    ~RTLFlow() override;

    // The frames of the items at a width, from the leading-top corner, and the content size.
    struct Rows {
        QList<QRectF> frames;
        QSizeF size;
    };
    Rows rows(double width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override { return {}; }

private:
    double m_hSpacing;
    double m_vSpacing;
    QList<QLayoutItem*> m_items;
};

} // namespace zorvi::app
