#pragma once

#include <QWidget>

namespace zorvi::app {

// The spoken-instruction sign of command mode: the instruction glyph in the
// accent colour on a soft accent disc, 30 × 30.
class InstructionDisc final : public QWidget {
    Q_OBJECT

public:
    explicit InstructionDisc(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {30, 30}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zorvi::app
