#pragma once

#include <QWidget>

class QVBoxLayout;

namespace zorvi::app {

// The insights page's bordered card: its children stacked at the top leading
// corner, `spacing` apart, inside 16 of padding left and right and 14 above
// and below. It takes every height it is offered, so that the cards of one
// row stand equally tall; nothing fills it, the page shows through.
class InsightsCard final : public QWidget {
    Q_OBJECT

public:
    explicit InsightsCard(int spacing, QWidget* parent = nullptr);

    void add(QWidget* child, Qt::Alignment alignment = {});
    QVBoxLayout* column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QVBoxLayout* m_column;
};

} // namespace zorvi::app
