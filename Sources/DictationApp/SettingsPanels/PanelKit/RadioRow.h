#pragma once

#include <QAbstractButton>

namespace zorvi::app {

class TextLabel;

// A selectable option: the radio mark, the title over its explanation, and a
// divider under every row but the last. The whole row is one button; it
// reports the click and never selects itself.
class RadioRow final : public QAbstractButton {
    Q_OBJECT

public:
    RadioRow(QString title, QString sub, bool selected, bool last, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    bool isLast() const { return m_last; }
    TextLabel* titleLabel() const { return m_title; }
    TextLabel* subLabel() const { return m_sub; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLabel* m_title;
    TextLabel* m_sub;
    bool m_selected;
    bool m_last;
};

} // namespace zorvi::app
