#pragma once

#include <QWidget>

namespace zorvi::app {

class AppButton;

// The card a `CardWindow` shows whole: a column of a fixed width on the
// palette's window colour, closed by its one button or by Return or Escape.
// It only reports the close; the window hides itself.
class WindowCard : public QWidget {
    Q_OBJECT

public:
    // The button that closes the card; the window gives it the focus.
    AppButton* closeButton() const { return m_close; }

Q_SIGNALS:
    void closeRequested();

protected:
    explicit WindowCard(int width, QWidget* parent = nullptr);

    // Makes `button` the card's close button.
    void setCloseButton(AppButton* button);

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppButton* m_close {nullptr};
};

} // namespace zorvi::app
