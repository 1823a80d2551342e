#pragma once

#include <QWidget>

namespace zorvi::app {

// One dot per card of the deck, the selected one in the accent colour.
class ShareDots final : public QWidget {
    Q_OBJECT

public:
    static constexpr double diameter = 7;
    static constexpr double spacing = 6;

    explicit ShareDots(QWidget* parent = nullptr);

    void setDots(int count, int selected);
    int count() const { return m_count; }
    int selected() const { return m_selected; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_count {0};
    int m_selected {0};
};

} // namespace zorvi::app
