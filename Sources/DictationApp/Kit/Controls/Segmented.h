#pragma once

#include <QList>
#include <QString>
#include <QWidget>

namespace zorvi::app {

// The segmented picker. Segments are identified by their position in
// `labels`; the owner keeps the values behind them and the selection. A click
// on a segment reports its position (also when it is already selected); the
// picker shows a new selection only when the owner passes it.
class Segmented final : public QWidget {
    Q_OBJECT

public:
    enum class Width { fit, fill };

    Segmented(QList<QString> labels, int selected, QWidget* parent = nullptr);

    void setLabels(QList<QString> labels);
    void setSelected(int index);
    int selected() const { return m_selected; }
    // The least height of each segment.
    void setThumbHeight(double height);
    // `fill` stretches over the width offered; `fit` keeps each segment as
    // wide as its label and padding.
    void setWidth(Width width);

    // The frame of a segment in the widget's coordinates (mirrored in Arabic).
    QRectF segmentRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void segmentClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QList<double> naturalWidths() const;
    int segmentAt(QPointF point) const;

    QList<QString> m_labels;
    int m_selected {-1};
    double m_thumbHeight {28};
    Width m_width {Width::fit};
    int m_pressed {-1};
};

} // namespace zorvi::app
