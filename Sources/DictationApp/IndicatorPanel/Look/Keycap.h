#pragma once

#include <QWidget>

namespace zorvi::app {

// A key's label on a faint rounded cap with a lighter bottom edge, left to right.
class Keycap final : public QWidget {
    Q_OBJECT

public:
    explicit Keycap(QString text, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

} // namespace zorvi::app
