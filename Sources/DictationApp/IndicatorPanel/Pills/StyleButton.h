#pragma once

#include "IndicatorPanel/Look/PillWidget.h"
#include "ResultChips/ChipPhase.h"
#include "Support/Clock.h"

#include <QTimer>

namespace zorvi::app {

class IndicatorModelObject;

// The round button beside the result chips: a spinner while a chip is being
// rewritten, the wand while the chips wait (with a ring that runs down their
// countdown) and a green check once a style was applied. A click opens or
// closes the style menu. The ring's timer runs only while the button is
// visible, the chips wait and their countdown runs.
class StyleButton final : public PillWidget {
    Q_OBJECT

public:
    StyleButton(IndicatorModelObject& model, ChipPhase phase, Now now, QWidget* parent = nullptr);

    bool highlighted() const;
    bool ringTicking() const { return m_ring.isActive(); }
    // Starts or stops the ring's timer after the countdown changed.
    void followCountdown();

    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void paintRing(QPainter& painter);

    IndicatorModelObject& m_model;
    ChipPhase m_phase;
    Now m_now;
    QTimer m_ring;
};

} // namespace zorvi::app
