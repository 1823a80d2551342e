#pragma once

#include <QAbstractButton>

namespace zorvi::app {

// A button that shows its content exactly as it is: no padding, no
// background, no pressed or dimmed look. The content fills the button and
// leaves every click to it.
class UndimmedPlainButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit UndimmedPlainButton(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_content;
};

} // namespace zorvi::app
