#pragma once

#include <QWidget>

namespace zorvi::app {

// Three dots while the text is being written, one lit in turn.
class WritingDots final : public QWidget {
    Q_OBJECT

public:
    explicit WritingDots(int lit, QWidget* parent = nullptr);

    void setLit(int lit);
    int lit() const { return m_lit; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_lit;
};

} // namespace zorvi::app
