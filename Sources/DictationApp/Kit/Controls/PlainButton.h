#pragma once

#include "Kit/Theme/ColourRole.h"

#include <QAbstractButton>
#include <optional>

class QHBoxLayout;

namespace zorvi::app {

// A button drawn by what it holds: the widgets of its row (texts, symbols,
// a spinner), on an optional rounded fill with an optional inner outline.
// The whole rectangle takes clicks; while pressed everything is drawn at
// 0.8 of its opacity, and nothing else changes (no hover, no animation).
class PlainButton final : public QAbstractButton {
    Q_OBJECT

public:
    // `title` names the button for assistive technologies; it is not drawn.
    explicit PlainButton(QString title, QWidget* parent = nullptr);

    // The row of what the button shows; widgets added through `add` let clicks through to the button.
    QHBoxLayout* row() const { return m_row; }
    void add(QWidget* widget, Qt::Alignment alignment = Qt::AlignVCenter);

    void setFill(ColourRole fill, double corner);
    void setOutline(ColourRole outline);
    // The whole button at this opacity when not pressed (a faded or held button).
    void setOpacity(double opacity);
    double shownOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyOpacity();

    QHBoxLayout* m_row;
    std::optional<ColourRole> m_fill;
    std::optional<ColourRole> m_outline;
    double m_corner {0};
    double m_opacity {1.0};
};

} // namespace zorvi::app
