#pragma once

#include <QAbstractButton>

namespace zorvi::app {

// A transform offered again: its name in an outlined capsule.
class ChangesChip final : public QAbstractButton {
    Q_OBJECT

public:
    explicit ChangesChip(QString title, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zorvi::app
