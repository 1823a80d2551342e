#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>

namespace zorvi::app {

// A round control beside the character: its content centred in 32 × 32 over
// a filled circle, which is also the click shape; the pointing hand over it.
class ControlDisc final : public QAbstractButton {
    Q_OBJECT

public:
    using Content = std::function<void(QPainter&, const QRectF& frame)>;

    ControlDisc(QColor fill, QString help, Content content, QWidget* parent = nullptr);

    const QColor& fill() const { return m_fill; }
    QSize sizeHint() const override { return {32, 32}; }

protected:
    bool hitButton(const QPoint& position) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    Content m_content;
};

} // namespace zorvi::app
