#pragma once

#include <QColor>
#include <QWidget>
#include <string>

namespace zorvi::app {

// One stroked path glyph in a square frame, never mirrored and never taking
// clicks (the control around it does).
class GlyphView final : public QWidget {
    Q_OBJECT

public:
    struct Look {
        double frame {16};
        double lineWidth {1.25};
        QColor colour;
        Qt::PenCapStyle cap {Qt::RoundCap};
        Qt::PenJoinStyle join {Qt::RoundJoin};
        double opacity {1};
    };

    GlyphView(std::string pathData, Look look, QWidget* parent = nullptr);

    // Strokes the glyph into `frame` of any painter, as the view does.
    static void stroke(QPainter& painter, const std::string& pathData, const QRectF& frame, const Look& look);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_path;
    Look m_look;
};

} // namespace zorvi::app
