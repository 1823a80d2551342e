#pragma once

#include <QWidget>

namespace zorvi::app {

// The dot of a choice card: an empty ring (1.5 wide, `control`) or, when
// selected, a 2 wide `accent` ring around an `accent` dot half its diameter.
// It shows what its owner passes and takes no clicks of its own.
class ChoiceRadio final : public QWidget {
    Q_OBJECT

public:
    ChoiceRadio(bool selected, double size, QWidget* parent = nullptr);

    bool selected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool m_selected;
    double m_size;
};

} // namespace zorvi::app
