#pragma once

#include "Support/Clock.h"

#include <QTimer>
#include <QWidget>

namespace zorvi::app {

// The time since the dictation started ("1:05"), in monospaced digits, left
// to right in every language. A one-second timer runs only while it is visible.
class ElapsedTime final : public QWidget {
    Q_OBJECT

public:
    ElapsedTime(TimePoint since, Now now, QWidget* parent = nullptr);

    QString text() const;
    bool ticking() const { return m_tick.isActive(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QFont font() const;

    TimePoint m_since;
    Now m_now;
    QTimer m_tick;
};

} // namespace zorvi::app
