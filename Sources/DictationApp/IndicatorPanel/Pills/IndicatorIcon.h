#pragma once

#include <QHash>
#include <QImage>
#include <QWidget>

class QPainter;

namespace zorvi::app {

class IndicatorModelObject;

// The character: a 60 × 35 area, centred in the 44-point row, whose click
// shape is the inscribed ellipse.
// Every press, move and release in it reports through the model's
// `onIconPress`. The image may reach beyond the area (its boxes, the lift and
// the stretch while listening), so the root view paints it through
// `paintCharacter` under its own children.
class IndicatorIcon final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize area {60, 35};
    // The view spans the whole 44-point row; the area sits centred in it.
    static constexpr QSize viewSize {60, 44};
    static constexpr QPointF areaOrigin {0, 4.5};

    explicit IndicatorIcon(IndicatorModelObject& model, QWidget* parent = nullptr);

    // Paints the model's current frame with its area's top-left corner at
    // `origin`; a resting frame brightens to full opacity by `restHighlight` (0 to 1).
    void paintCharacter(QPainter& painter, QPointF origin, double restHighlight);
    // Whether a point of the view lies on the click shape.
    bool onClickShape(QPointF point) const;
    // The rectangle a frame can reach, in the view's coordinates, for repainting.
    QRect reach() const;

    QSize sizeHint() const override { return viewSize; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void report(bool released);
    const QImage& shadowOf(const QImage& image);
    // The image scaled once to the device pixels it is drawn at: scaling a
    // frame on every tick would cost far more than drawing it.
    const QImage& fitted(const QImage& image, QSizeF size, qreal ratio);

    IndicatorModelObject& m_model;
    bool m_pressed {false};
    // The blurred silhouette of each frame image, made once.
    QHash<qint64, QImage> m_shadows;
    QHash<QString, QImage> m_fitted;
};

} // namespace zorvi::app
